// The LZW coder of GIF images of 16 colours (lzw.h).
#include "device/capture/lzw.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace {

constexpr int colours = lzwencoder::colours;        // pixel values, each its own code
constexpr int pixelmask = colours - 1;
constexpr int clearcode = colours;                  // the table starts anew
constexpr int endcode = colours + 1;                // End of Information
constexpr int firstfree = colours + 2;              // the first string's code
constexpr int maxbits = 12;                         // the widest code
constexpr int tablesize = lzwencoder::tablesize;
static_assert(tablesize == 1 << maxbits);
constexpr int blockmax = 255;                       // bytes in a sub-block

// Codes packed into bytes, least significant bit first, the bytes into
// sub-blocks as they come, at to (room enough for them all, see room()): each
// sub-block's length is put before it as 255 and made what it is at the end.
class bitsink {
 public:
  explicit bitsink(uint8_t* to) : start(to), at(to + 1), length(to) { *to = blockmax; }
  void put(int code, int width) {
    bits |= uint64_t(code) << held;
    for (held += width; held >= 8; held -= 8, bits >>= 8) byte(uint8_t(bits));
  }
  // The bits left, and the block of length 0: how many bytes were put.
  std::size_t finish() {
    if (held > 0) byte(uint8_t(bits));
    *length = uint8_t(blockmax - left);  // 0 when the last sub-block is full: that ends them
    if (left != blockmax) *at++ = 0;
    return std::size_t(at - start);
  }
  // Bytes that are enough for the codes of n pixels: one code a pixel at most,
  // 12 bits wide, a Clear every 4000 codes, the first Clear and End, and a
  // length before every 255 bytes.
  static std::size_t room(std::size_t n) { return (n + n / 4000 + 4) * 3 / 2 + n / 128 + 16; }

 private:
  void byte(uint8_t b) {
    *at++ = b;
    if (--left == 0) {
      *at = blockmax;
      length = at++;
      left = blockmax;
    }
  }
  uint8_t* start;
  uint8_t* at;
  uint8_t* length;      // where the length of the sub-block being filled is
  int left = blockmax;  // bytes that sub-block has room for
  uint64_t bits = 0;
  int held = 0;         // bits in bits not yet out
};

// How many of the n pixels at row are p, from the first on.
int samerun(const uint8_t* row, int n, int p) {
  int k = 0;
  if constexpr (std::endian::native == std::endian::little) {
    // Eight at a time: the first byte that differs is the lowest set one.
    const uint64_t ones = 0x0101010101010101u, pattern = ones * uint64_t(p), mask = ones * pixelmask;
    for (; k + 8 <= n; k += 8) {
      uint64_t word;
      std::memcpy(&word, row + k, 8);
      if (uint64_t d = (word & mask) ^ pattern) return k + std::countr_zero(d) / 8;
    }
    // The last few in the word that ends with them (those before are p).
    if (k < n && n >= 8) {
      uint64_t word;
      std::memcpy(&word, row + n - 8, 8);
      uint64_t d = (word & mask) ^ pattern;
      return d ? n - 8 + std::countr_zero(d) / 8 : n;
    }
  }
  while (k < n && (row[k] & pixelmask) == p) ++k;
  return k;
}

}  // namespace

// The tables are made at the first picture (a program that records nothing
// never has them).
lzwencoder::lzwencoder() : nextcode(firstfree), width(codesize + 1) {}

// The strings added since the last start forgotten: those that go on from a
// pixel's own code (those from the codes given out go as each is given again).
void lzwencoder::restart() {
  std::fill_n(next.get(), colours * colours, uint16_t(0));
  nextcode = firstfree;
  width = codesize + 1;
  for (int p = 0; p < colours; ++p) runs[p] = uint16_t(p), runlength[p] = 1;
}

void lzwencoder::encode(const uint8_t* px, std::ptrdiff_t stride, int w, int h, std::vector<uint8_t>& out) {
  if (!next) {
    next.reset(new uint16_t[std::size_t(tablesize) * colours]);
    runs.reset(new uint16_t[std::size_t(tablesize) * colours]);
  }
  restart();
  const std::size_t need = bitsink::room(std::size_t(std::max(w, 0)) * std::size_t(std::max(h, 0)));
  if (room < need) bytes.reset(new uint8_t[need]), room = need;
  bitsink sink(bytes.get());
  sink.put(clearcode, width);
  // The string prefix goes out, followed by pixel p: that is a new string.
  uint16_t* table = next.get();
  uint16_t* run = runs.get();
  auto longest = [&](int p) { return std::size_t(runlength[p] - 1) * colours + p; };  // p^m's place in runs
  auto add = [&](int prefix, int p) __attribute__((always_inline)) {
    sink.put(prefix, width);
    table[std::size_t(prefix) * colours + p] = uint16_t(nextcode * colours);
    std::fill_n(table + std::size_t(nextcode) * colours, colours, uint16_t(0));  // nothing goes on from it yet
    if (prefix == run[longest(p)]) {
      ++runlength[p];
      run[longest(p)] = uint16_t(nextcode);
    }
    // The reader widens its codes when the code it would give next needs it.
    if (nextcode == 1 << width && width < maxbits) ++width;
    if (++nextcode == tablesize) {
      sink.put(clearcode, width);
      restart();
    }
  };
  if (w > 0 && h > 0) {
    // The code of the string read so far, times 16: where the strings that go
    // on from it are in the table; and, while that string is one colour alone,
    // that colour and how many of it (0 otherwise).
    unsigned at = unsigned(px[0] & pixelmask) * colours;
    int runp = px[0] & pixelmask, runk = 1;
    for (int y = 0; y < h; ++y) {
      const uint8_t* row = px + y * stride;
      for (int x = y == 0 ? 1 : 0; x < w;) {
        int p = row[x++] & pixelmask;
        int left;  // pixels of p that begin the next string
        if (runk > 0 && p == runp) {
          // The string p^k goes on with more of p: as far as the strings of p
          // alone reach, it takes them all at once (a run across the end of a
          // row too); beyond that p^m goes out, and the rest of the run is as
          // after any other string.
          int more = 1 + samerun(row + x, w - x, p);
          x += more - 1;
          int total = runk + more;
          if (total <= runlength[p]) {
            runk = total;
            at = unsigned(run[std::size_t(total - 1) * colours + p]) * colours;
            continue;
          }
          left = total - runlength[p];
          add(run[longest(p)], p);
        } else {
          if (unsigned then = table[at + p]) {
            at = then;
            runk = 0;
            continue;
          }
          add(int(at / colours), p);
          // p begins the next string; if more of p follow, the strings of p
          // alone take them: p^m and one more p are a new string, and that p
          // begins the next.
          left = 1 + samerun(row + x, w - x, p);
          x += left - 1;
        }
        while (left > runlength[p]) {
          int m = runlength[p];
          add(run[longest(p)], p);
          left -= m;
        }
        at = unsigned(run[std::size_t(left - 1) * colours + p]) * colours;
        runp = p, runk = left;
      }
    }
    sink.put(int(at / colours), width);
    // The reader adds a string after that code too, and may widen for the next.
    if (nextcode == 1 << width && width < maxbits) ++width;
  }
  sink.put(endcode, width);
  out.insert(out.end(), bytes.get(), bytes.get() + sink.finish());
}
