// numbers: the system's number conversions as a filter, one request a line on
// standard input, one answer a line on standard output:
//   f HHHHHHHH          numtext of the single with these bits
//   d HHHHHHHHHHHHHHHH  numtext of the double with these bits
//   t HH..              textnum of the text with these bytes (hex; "-" for the
//                       empty text): the bits of the double it gives
//   r HHHHHHHHHHHHHHHH  realint of the double: the integer, or the report
// A conversion that ends in a report ("Overflow") answers with the report; a
// line that is not one of these requests is answered "error: line N ..." and
// the next line is read.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>

#include "device/system/options.h"
#include "device/system/ends.h"
#include "device/system/numtext.h"

// The value of 1..digits hex digits, or false.
static bool readhex(const std::string& h, std::size_t digits, uint64_t& v) {
  if (h.empty() || h.size() > digits) return false;
  v = 0;
  for (char c : h) {
    int d = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
    if (d < 0) return false;
    v = v << 4 | unsigned(d);
  }
  return true;
}

// The answer to one request, or "" when the request cannot be read.
static std::string answer(char op, const std::string& arg) {
  uint64_t bits = 0;
  std::string text;
  if (op == 'f' && !readhex(arg, 8, bits)) return "";
  if ((op == 'd' || op == 'r') && !readhex(arg, 16, bits)) return "";
  if (op == 't' && arg != "-") {
    if (arg.size() % 2) return "";
    for (std::size_t i = 0; i < arg.size(); i += 2) {
      uint64_t b;
      if (!readhex(arg.substr(i, 2), 2, b)) return "";
      text += static_cast<char>(b);
    }
  }
  try {
    if (op == 'f') {
      uint32_t b32 = static_cast<uint32_t>(bits);
      float f;
      std::memcpy(&f, &b32, sizeof f);
      return numtext(f);
    }
    double d;
    std::memcpy(&d, &bits, sizeof d);
    if (op == 'd') return numtext(d);
    if (op == 'r') return std::to_string(realint(d));
    if (op != 't') return "";
    double v = textnum(text);
    std::memcpy(&bits, &v, sizeof bits);
    char out[20];
    std::snprintf(out, sizeof out, "%016llx", static_cast<unsigned long long>(bits));
    return out;
  } catch (const programended& e) {
    return e.report;  // the conversion's own end, e.g. "Overflow"
  }
}

int main(int argc, char** argv) {
  aboutoptions(argc, argv,
               "usage: numbers [--help | --version] < REQUESTS\n"
               "The number conversions as a filter, one request a line:\n"
               "  f HHHHHHHH          numtext of the single with these bits\n"
               "  d HHHHHHHHHHHHHHHH  numtext of the double with these bits\n"
               "  t HH..              textnum of the text with these bytes (- empty)\n"
               "  r HHHHHHHHHHHHHHHH  realint of the double\n",
               false);
  endsthrow(true);
  std::ios::sync_with_stdio(false);
  std::string line;
  for (long n = 1; std::getline(std::cin, line); ++n) {
    std::string a = line.size() >= 2 && line[1] == ' ' ? answer(line[0], line.substr(2)) : "";
    if (a.empty()) a = "error: line " + std::to_string(n) + " is not a request (f HEX8, d HEX16, t HEXBYTES or -, r HEX16)";
    if (!(std::cout << a << '\n')) return 1;  // nobody reads the answers any more
  }
  return 0;
}
