// numbers: the system's number conversions as a filter, one request a line on
// standard input, one answer a line on standard output:
//   f HHHHHHHH          numtext of the single with these bits
//   d HHHHHHHHHHHHHHHH  numtext of the double with these bits
//   t HH..              textnum of the text with these bytes (hex; "-" for the
//                       empty text): the bits of the double it gives
//   r HHHHHHHHHHHHHHHH  realint of the double: the integer, or the report
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>

#include "device/ends.h"
#include "device/numtext.h"

static std::string unhex(const std::string& h) {
  std::string s;
  for (std::size_t i = 0; i + 1 < h.size(); i += 2) s += static_cast<char>(std::stoi(h.substr(i, 2), nullptr, 16));
  return s;
}

static std::string answer(char op, const std::string& arg) {
  if (op == 'f') {
    uint32_t bits = static_cast<uint32_t>(std::stoul(arg, nullptr, 16));
    float f;
    std::memcpy(&f, &bits, sizeof f);
    return numtext(f);
  }
  uint64_t bits = op == 't' ? 0 : std::stoull(arg, nullptr, 16);
  double d;
  std::memcpy(&d, &bits, sizeof d);
  if (op == 'd') return numtext(d);
  if (op == 'r') {
    try {
      return std::to_string(realint(d));
    } catch (const programended& e) {
      return e.report;
    }
  }
  double v = textnum(arg == "-" ? std::string() : unhex(arg));
  std::memcpy(&bits, &v, sizeof bits);
  char out[20];
  std::snprintf(out, sizeof out, "%016llx", static_cast<unsigned long long>(bits));
  return out;
}

int main() {
  endsthrow(true);
  std::ios::sync_with_stdio(false);
  std::string line;
  while (std::getline(std::cin, line)) {
    if (line.size() < 3) continue;
    std::cout << answer(line[0], line.substr(2)) << '\n';
  }
  return 0;
}
