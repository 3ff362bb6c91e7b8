// The texts said for listening, shaped for a listener (host.cpp hands them to
// the backend that speaks).
#include "device/host/speech.h"

#include <cstdint>

#include "device/screen/cp866.h"

namespace {

// Cyrillic letters in CP866: А..п, р..я, Ё, ё.
bool cyrillic(uint8_t b) { return (b >= 0x80 && b <= 0xAF) || (b >= 0xE0 && b <= 0xF1); }

}  // namespace

std::string listenable(const std::string& cp866) {
  std::string t;
  for (char c : cp866) {
    if (c == ' ' && (t.empty() || t.back() == ' ')) continue;
    t += c;
  }
  if (!t.empty() && t.back() == ' ') t.pop_back();
  for (std::size_t i = 0; i < t.size(); ++i) {
    if (t[i] != 'p' && t[i] != 'P') continue;
    const bool before = i > 0 && cyrillic(static_cast<uint8_t>(t[i - 1]));
    const bool after = i + 1 < t.size() && cyrillic(static_cast<uint8_t>(t[i + 1]));
    if (before || after) t[i] = t[i] == 'p' ? '\xE0' : '\x90';
  }
  return cp866utf8(t);
}
