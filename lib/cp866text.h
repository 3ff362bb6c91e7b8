// Russian texts written as UTF-8 in the source and stored as the CP866 bytes the
// screen shows: "Минимум найден"_cp866 is a const char* to those bytes, worked
// out while compiling, so that the text read in the source is the text shown.
//
// ASCII stays as it is: several texts of the library keep the Latin p (0x70) in
// place of the Cyrillic er, and so does their source. The Cyrillic letters А..я,
// Ё and ё become their CP866 codes. A text with any other character, or with
// broken UTF-8, does not compile.
#pragma once
#include <array>
#include <cstddef>

namespace cp866text {

// The CP866 code of a character, or -1 for one these texts do not use.
constexpr int code(char32_t c) {
  if (c < 0x80) return static_cast<int>(c);
  if (c >= U'А' && c <= U'п') return static_cast<int>(c - U'А') + 0x80;
  if (c >= U'р' && c <= U'я') return static_cast<int>(c - U'р') + 0xE0;
  if (c == U'Ё') return 0xF0;
  if (c == U'ё') return 0xF1;
  return -1;
}

// Converts the n UTF-8 bytes at s; writes the CP866 bytes to out unless it is
// null. Returns how many there are, or -1 when the text cannot be converted.
constexpr long convert(const char* s, std::size_t n, char* out) {
  long length = 0;
  for (std::size_t i = 0; i < n;) {
    const unsigned lead = static_cast<unsigned char>(s[i]);
    // Continuation bytes after the lead byte, the bits the lead byte gives and
    // the least character that needs them.
    std::size_t more = 0;
    char32_t c = lead, least = 0;
    if (lead >= 0xC0 && lead < 0xE0) more = 1, c = lead & 0x1F, least = 0x80;
    else if (lead >= 0xE0 && lead < 0xF0) more = 2, c = lead & 0x0F, least = 0x800;
    else if (lead >= 0xF0 && lead < 0xF8) more = 3, c = lead & 0x07, least = 0x10000;
    else if (lead >= 0x80) return -1;
    if (i + more >= n && more > 0) return -1;
    for (std::size_t k = 1; k <= more; ++k) {
      const unsigned next = static_cast<unsigned char>(s[i + k]);
      if ((next & 0xC0) != 0x80) return -1;
      c = (c << 6) | (next & 0x3F);
    }
    const int b = code(c);
    if (b < 0 || c < least) return -1;
    if (out) out[length] = static_cast<char>(b);
    ++length;
    i += 1 + more;
  }
  return length;
}

// A string literal as a template argument.
template <std::size_t N>
struct utf8 {
  char s[N]{};
  consteval utf8(const char (&text)[N]) {
    for (std::size_t i = 0; i < N; ++i) s[i] = text[i];
  }
};

// The converted bytes of one text, zero-terminated, in static storage.
template <utf8 T>
struct stored {
  static constexpr long length = convert(T.s, sizeof T.s - 1, nullptr);
  static_assert(length >= 0,
                "a _cp866 text is broken UTF-8 or holds a character other than ASCII and Cyrillic letters");
  static constexpr std::array<char, length + 1> bytes = [] {
    std::array<char, length + 1> a{};
    convert(T.s, sizeof T.s - 1, a.data());
    return a;
  }();
};

}  // namespace cp866text

template <cp866text::utf8 T>
consteval const char* operator""_cp866() {
  return cp866text::stored<T>::bytes.data();
}
