// Number and text conversions with the exact display texts of the system.
//
// A real is shown from its exact decimal value: the C library prints binary
// values correctly rounded to any number of digits, so a print with some
// thirty digits to spare decides the rounding at digit K, and only a tail that
// reads exactly "5000..." there needs the full exact expansion to tell a true
// half from a value just below it.
#include "device/system/numtext.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "device/system/ends.h"

namespace {

// Significant digits of a positive finite value, exactly enough to round at K.
struct decimal {
  std::string digits;  // first digit non-zero, at least K + 1 digits
  int exponent;        // power of ten of the first digit
};

decimal printed(double mag, int precision) {
  std::string buf(precision + 16, '\0');
  int len = std::snprintf(buf.data(), buf.size(), "%.*e", precision, mag);
  buf.resize(len);
  size_t epos = buf.find('e');
  decimal d;
  d.digits.reserve(precision + 1);
  d.digits += buf[0];
  d.digits.append(buf, 2, epos - 2);
  d.exponent = std::atoi(buf.c_str() + epos + 1);
  return d;
}

decimal exactdigits(double mag, int K) {
  decimal d = printed(mag, K + 30);
  bool tie = d.digits[K] == '5' &&
             d.digits.find_first_not_of('0', K + 1) == std::string::npos;
  // A double has at most 767 significant decimal digits.
  if (tie) d = printed(mag, 780);
  return d;
}

// A single's magnitude (a double that is exactly a single) between 1E-15 and
// 1E+19, rounded half-up to K <= 7 digits in integer arithmetic: mag is
// m x 2^q with m below 2^24, so mag x 10^s (s = K - 1 - first, first the power
// of ten of mag's first digit) is m x 10^s / 2^-q or m x 2^q / 10^-s exactly,
// its whole part and the remainder that decides the rounding at digit K. The
// texts of numbers shown while a search runs are singles; this spares them the
// long exact print. False: mag is no such value (the print decides).
bool singledigits(double mag, int K, uint64_t& N, int& first) {
  if (!(mag >= 1e-15 && mag < 1e19) || K < 1 || K > 7 || double(float(mag)) != mag) return false;
  int ex;
  const double f = std::frexp(mag, &ex);          // mag = f x 2^ex, f in [0.5, 1)
  const uint64_t m = uint64_t(std::ldexp(f, 24));  // exact: a single has 24 bits
  const int q = ex - 24;
  static constexpr auto pow10 = [] {
    std::array<uint64_t, 20> p{1};
    for (int i = 1; i < 20; ++i) p[i] = p[i - 1] * 10;
    return p;
  }();
  // The whole part of mag x 10^s and whether the rest is half a unit or more.
  auto scaled = [&](int s, uint64_t& whole, bool& up) -> bool {
    if (s >= 0) {
      unsigned __int128 a = static_cast<unsigned __int128>(m);
      for (int k = s; k > 0; k -= 19) a *= pow10[k < 19 ? k : 19];
      const int shift = -q;
      if (shift <= 0) {  // a whole number (a first digit guessed one too low)
        whole = static_cast<uint64_t>(a << -shift);
        up = false;
        return true;
      }
      whole = static_cast<uint64_t>(a >> shift);
      const unsigned __int128 rest = a - (static_cast<unsigned __int128>(whole) << shift);
      up = rest >= (static_cast<unsigned __int128>(1) << (shift - 1));
      return true;
    }
    if (q < 0) return false;  // (mag near 10^K or above is above 2^23: never)
    const uint64_t a = m << q, b = pow10[-s];  // m x 2^q = mag < 2^64
    whole = a / b;
    up = 2 * (a % b) >= b;
    return true;
  };
  first = int(std::floor(std::log10(mag)));
  uint64_t whole;
  bool up;
  for (int tries = 0;; ++tries) {  // the logarithm may be one off either way
    if (!scaled(K - 1 - first, whole, up)) return false;
    if (whole >= pow10[K]) ++first;
    else if (whole < pow10[K - 1]) --first;
    else break;
    if (tries == 2) return false;
  }
  N = whole + up;
  if (N == pow10[K]) {
    N = pow10[K - 1];
    ++first;
  }
  return true;
}

// The magnitude rounded half-up to K digits, trailing zeros removed: M x 10^e.
void significant(double mag, int K, std::string& M, int& e) {
  if (mag == 0) {
    M.assign(1, '0');
    e = 0;
    return;
  }
  uint64_t N;
  int top;
  if (singledigits(mag, K, N, top)) {
    while (N % 10 == 0) N /= 10;
    char digits[24];
    char* end = std::to_chars(digits, digits + sizeof digits, N).ptr;
    M.assign(digits, end);
    e = top - (static_cast<int>(M.size()) - 1);
    return;
  }
  decimal d = exactdigits(mag, K);
  M = d.digits.substr(0, K);
  int first = d.exponent;
  if (d.digits[K] >= '5') {
    int i = K - 1;
    while (i >= 0 && M[i] == '9') M[i--] = '0';
    if (i < 0) {
      M.assign(1, '1');
      ++first;
    } else {
      ++M[i];
    }
  }
  size_t last = M.find_last_not_of('0');
  M.resize(last + 1);
  e = first - (static_cast<int>(M.size()) - 1);
}

std::string realtext(double v, int K, char marker) {
  if (!std::isfinite(v)) runerror("Overflow");
  std::string out(1, v < 0 ? '-' : ' ');
  std::string M;
  int e;
  significant(std::fabs(v), K, M, e);
  int n = static_cast<int>(M.size());
  int P = n + e;
  if (std::abs(e) <= K && P <= K) {
    if (P >= n) {
      out += M;
      out.append(P - n, '0');
    } else if (P > 0) {
      out.append(M, 0, P);
      out += '.';
      out.append(M, P, std::string::npos);
    } else {
      out += '.';
      out.append(-P, '0');
      out += M;
    }
    return out;
  }
  out += M[0];
  if (n > 1) {
    out += '.';
    out.append(M, 1, std::string::npos);
  }
  int x = e + n - 1;
  out += marker;
  out += x < 0 ? '-' : '+';
  if (std::abs(x) < 10) out += '0';
  out += std::to_string(std::abs(x));
  return out;
}

bool skipped(char c) { return c == ' ' || c == 9 || c == 10 || c == 13; }

// Reads characters of t past the blanks and control characters 9, 10, 13.
struct reader {
  std::string_view t;
  size_t i = 0;
  int peek() {
    while (i < t.size() && skipped(t[i])) ++i;
    return i < t.size() ? static_cast<unsigned char>(t[i]) : -1;
  }
  int upper() {
    int c = peek();
    return (c >= 'a' && c <= 'z') ? c - 'a' + 'A' : c;
  }
  void next() { ++i; }
};

int digitvalue(int c, int base) {
  int d = -1;
  if (c >= '0' && c <= '9') d = c - '0';
  else if (c >= 'A' && c <= 'F') d = c - 'A' + 10;
  return d < base ? d : -1;
}

// "&H" or "&O" integer: up to 16 bits are a 16-bit two's complement value
// (&HFFFF is -1); longer ones keep their plain value.
double radixnumber(reader& r, int base) {
  double value = 0;
  for (int d; (d = digitvalue(r.upper(), base)) >= 0; r.next()) value = value * base + d;
  if (value <= 65535) return static_cast<int16_t>(static_cast<uint16_t>(value));
  return value;
}

}  // namespace

std::string numtext(int16_t v) {
  std::string s(v < 0 ? "" : " ");
  return s + std::to_string(v);
}

std::string numtext(float v) { return realtext(v, 7, 'E'); }
std::string numtext(double v) { return realtext(v, 16, 'D'); }

double textnum(std::string_view t) {
  reader r{t};
  if (r.peek() == '&') {
    r.next();
    int c = r.upper();
    if (c == 'H' || c == 'O') {
      r.next();
      return radixnumber(r, c == 'H' ? 16 : 8);
    }
    return 0;
  }
  // The number read so far, rebuilt without the skipped characters.
  std::string num;
  if (r.peek() == '+' || r.peek() == '-') {
    num += static_cast<char>(r.peek());
    r.next();
  }
  bool point = false, digits = false;
  for (int c; (c = r.peek()) >= 0; r.next()) {
    if (c >= '0' && c <= '9') digits = true;
    else if (c == '.' && !point) point = true;
    else break;
    num += static_cast<char>(c);
  }
  if (!digits) return 0;
  int c = r.upper();
  if (c == 'E' || c == 'D') {
    r.next();
    std::string ex = "e";
    if (r.peek() == '+' || r.peek() == '-') {
      ex += static_cast<char>(r.peek());
      r.next();
    }
    bool expdigits = false;
    for (; (c = r.peek()) >= '0' && c <= '9'; r.next()) {
      ex += static_cast<char>(c);
      expdigits = true;
    }
    if (expdigits) num += ex;
  }
  return std::strtod(num.c_str(), nullptr);
}

std::string intbytes(int16_t v) {
  uint16_t u = static_cast<uint16_t>(v);
  return std::string{static_cast<char>(u & 0xFF), static_cast<char>(u >> 8)};
}

int16_t realint(double v) {
  // The default rounding mode sends halves to the even neighbour.
  double r = std::nearbyint(v);
  if (!(r >= -32768 && r <= 32767)) runerror("Overflow");
  return static_cast<int16_t>(r);
}

double realfix(double v) { return std::trunc(v); }
double realfloor(double v) { return std::floor(v); }
