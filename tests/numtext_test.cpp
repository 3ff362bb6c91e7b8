// Display texts of numbers, reading numbers from text, and the real-to-integer
// conversions.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <string>

#include "device/system/ends.h"
#include "device/system/numtext.h"

namespace {

// The type of v matters: it picks the single-precision numtext, so the decimal literals in the
// table are rounded to singles before they are shown.
struct floatcase {
  float v;
  const char* text;
};

// The expected texts follow from seven significant digits: trailing zeros go, the 0 before the
// point goes, and the first character is a blank or a minus. Negative zero shows as plain zero.
TEST(numtext, singles) {
  const floatcase cases[] = {
      {1234567.0f, " 1234567"},
      {12345678.0f, " 1.234568E+07"},
      {10000000.0f, " 1E+07"},
      {0.1f, " .1"},
      {0.0000001f, " .0000001"},
      {0.00000015f, " 1.5E-07"},
      {0.01234567f, " 1.234567E-02"},
      {2.5f, " 2.5"},
      {-0.5f, "-.5"},
      {0.3f, " .3"},
      {0.30000012f, " .3000001"},
      {100.0f, " 100"},
      {0.0f, " 0"},
      {-0.0f, " 0"},
      {-0.001f, "-.001"},
      {9999999.0f, " 9999999"},
      {123456789.0f, " 1.234568E+08"},
      {1.2e-7f, " 1.2E-07"},
      {1234500.0f, " 1234500"},
      {123.4567f, " 123.4567"},
      {-0.25f, "-.25"},
      {-12.0f, "-12"},
      // Carries out of the first digit raise the exponent and may change the form.
      {9999999.5f, " 1E+07"},
      {0.0099999998f, " .01"},  // 9.9999998E-03 carries into the fixed form
      {9.9999999e-38f, " 1E-37"},
      {0.99999997f, " .9999999"},  // the single is .99999994
      {-9.9999999e-8f, "-.0000001"},  // the single is -1.0000000117E-07
      {9.9999997e9f, " 1E+10"},
      // Exact halves at digit 8 round up.
      {12345675.0f, " 1.234568E+07"},
      {12345665.0f, " 1.234567E+07"},
      {1234567.5f, " 1234568"},
      {1234566.5f, " 1234567"},
      {0.5f, " .5"},
      // Around P = K and |e| = K.
      {1.0e6f, " 1000000"},
      {9.0e6f, " 9000000"},
      {1.0e7f, " 1E+07"},
      {1.2e7f, " 1.2E+07"},
      {0.1234567f, " .1234567"},
      {0.001234567f, " 1.234567E-03"},
      {0.000001f, " .000001"},
      {0.0000012f, " .0000012"},
      {0.00000123f, " 1.23E-06"},
      {1.0e-8f, " 1E-08"},
      // Exponents of three digits do not arise for singles; the smallest ones:
      {1.0e-38f, " 9.999999E-39"},  // the single is 9.99999935E-39
      {std::numeric_limits<float>::denorm_min(), " 1.401298E-45"},
      {std::numeric_limits<float>::max(), " 3.402823E+38"},
      {-3.4e38f, "-3.4E+38"},
  };
  // EXPECT rather than ASSERT lets the remaining rows run after a mismatch; the streamed value
  // tells which row failed.
  for (const auto& c : cases) EXPECT_EQ(numtext(c.v), c.text) << "value " << c.v;
}

// Kept apart from floatcase so that v stays a double and the sixteen-digit conversion with the D
// marker is chosen.
struct doublecase {
  double v;
  const char* text;
};

// Sixteen digits here. The two .0123... rows sit on either side of the form limit: fifteen digits
// end at the 16th decimal place and stay fixed, while one more digit ends at the 17th and forces
// the exponent form.
TEST(numtext, doubles) {
  const doublecase cases[] = {
      {1e16, " 1D+16"},
      {1e15, " 1000000000000000"},
      {0.5, " .5"},
      {1.0 / 3.0, " .3333333333333333"},
      {2.0 / 3.0, " .6666666666666666"},  // .66666666666666663
      {-1.0 / 3.0, "-.3333333333333333"},
      {0.0, " 0"},
      {-0.0, " 0"},
      {0.1, " .1"},
      {0.7 + 0.1, " .7999999999999999"},  // .79999999999999993
      {1234567.0, " 1234567"},
      {12345678.0, " 12345678"},
      {9999999999999999.0, " 1D+16"},  // the nearest double is 1E16 itself
      {1234567890123456.0, " 1234567890123456"},
      {12345678901234567.0, " 1.234567890123457D+16"},
      {1e-16, " .0000000000000001"},
      {1.5e-16, " 1.5D-16"},
      {0.01, " .01"},
      {0.0123456789012345, " .0123456789012345"},
      {0.01234567890123456, " 1.234567890123456D-02"},
      {1e99, " 1D+99"},
      {1e100, " 1D+100"},
      {-2.5e-100, "-2.5D-100"},
      {1e-99, " 1D-99"},
      {1e308, " 1D+308"},
      {std::numeric_limits<double>::denorm_min(), " 4.940656458412465D-324"},
      {std::numeric_limits<double>::max(), " 1.797693134862316D+308"},
      {0.1 + 0.2, " .3"},  // .30000000000000004
      {2.5, " 2.5"},
  };
  for (const auto& c : cases) EXPECT_EQ(numtext(c.v), c.text) << "value " << c.v;
}

// -32768 is in the table because its magnitude does not fit in 16 bits, so a conversion that
// negates within int16_t would fail on it.
TEST(numtext, integers) {
  const struct {
    int16_t v;
    const char* text;
  } cases[] = {{7, " 7"}, {-12, "-12"}, {0, " 0"}, {32767, " 32767"}, {-32768, "-32768"}};
  for (const auto& c : cases) EXPECT_EQ(numtext(c.v), c.text);
}

TEST(numtext, nonfiniteisoverflow) {
  for (double v : {std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
                   std::numeric_limits<double>::quiet_NaN()}) {
    // The failure line is reached only when numtext returns; a correct call leaves through
    // programended and lands in the handler.
    try {
      numtext(v);
      ADD_FAILURE() << "no end for " << v;
    } catch (const programended& end) {
      EXPECT_EQ(end.status, 2);
      EXPECT_EQ(end.report, "Overflow");
    }
  }
}

// An independent reference: the C++ library's correctly rounded conversion
// (halves to even) at K digits, with exact halves of the full expansion moved
// up, and the form chosen from the decimal point position of the digits.
std::string referencetext(double v, int K, char marker) {
  // Negative zero compares equal to zero as well, so both leave here with a blank in front.
  if (v == 0) return " 0";
  double mag = std::fabs(v);
  // The longest text written is one digit, a point, 800 digits and an exponent, which fits in 1000
  // characters.
  char buf[1000];
  // K - 1 digits after the point make K significant digits with the one before it.
  auto end = std::to_chars(buf, buf + sizeof buf, mag, std::chars_format::scientific, K - 1).ptr;
  std::string s(buf, end);
  // Index 1 holds the point, so the digits are joined around it; with K = 1 there is no point to
  // skip.
  std::string digits = s.substr(0, 1) + (K > 1 ? s.substr(2, K - 1) : "");
  // stoi takes the sign and leading zeros, so "e-07" gives -7.
  int x = std::stoi(s.substr(s.find('e') + 1));
  // A double never needs more than 767 significant digits, so 800 after the point give its exact
  // value and the half test below sees no rounding.
  end = std::to_chars(buf, buf + sizeof buf, mag, std::chars_format::scientific, 800).ptr;
  std::string full(buf, end);
  std::string fulldigits = full.substr(0, 1) + full.substr(2, full.find('e') - 2);
  size_t lastnz = fulldigits.find_last_not_of('0');
  // A half means that the digit after the K kept ones is a 5 and nothing but zeros follows. For
  // 12345675 and K = 7 the last nonzero digit is at index 7 and is 5.
  bool exacthalf = lastnz == static_cast<size_t>(K) && fulldigits[K] == '5';
  // Equal prefixes show that to_chars rounded down. 12345665 gives 1234566, equal to the prefix,
  // and is raised to 1234567; 12345675 was already rounded up to 1234568 and must not be raised
  // twice.
  if (exacthalf && digits == fulldigits.substr(0, K)) {
    // Halves-to-even went down; go up instead (as a number, carrying).
    digits = std::to_string(std::stoll(digits) + 1);
    if (static_cast<int>(digits.size()) > K) {
      digits.pop_back();
      ++x;
    }
  }
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
  // Counted after the trailing zeros are dropped, because the choice of form depends on the digits
  // that remain.
  int n = static_cast<int>(digits.size());
  int pointpos = x + 1;  // digits before the point
  // The power of ten of the last digit: 1234567 has pointpos 7 and n 7, giving 0; .01 has pointpos
  // -1 and n 1, giving -2.
  int lastexp = pointpos - n;
  std::string body;
  // Both limits are needed. 1E+07 fails on pointpos 8 > 7; 1.5E-07 fails on lastexp -8, while
  // .0000012 has lastexp -7 and stays fixed.
  if (std::abs(lastexp) <= K && pointpos <= K) {
    // Zeros fill the gap between the point and the first digit: pointpos -1 with digit 1 gives
    // ".01".
    if (pointpos <= 0) body = "." + std::string(-pointpos, '0') + digits;
    else if (pointpos >= n) body = digits + std::string(pointpos - n, '0');
    else body = digits.substr(0, pointpos) + "." + digits.substr(pointpos);
  } else {
    body = digits.substr(0, 1);
    if (n > 1) body.append(".").append(digits, 1);
    char e[16];
    // Two is the least width of the exponent, not the greatest: 7 prints as 07 and 100 keeps its
    // three digits.
    std::snprintf(e, sizeof e, "%c%c%02d", marker, x < 0 ? '-' : '+', std::abs(x));
    body += e;
  }
  return (v < 0 ? "-" : " ") + body;
}

TEST(numtext, randomsinglesagreewithreference) {
  // A fixed seed repeats the same values from run to run, so a mismatch can be reproduced.
  std::mt19937 gen(1234);
  std::uniform_int_distribution<uint32_t> bits;
  std::uniform_int_distribution<int> digits(0, 99999999), power(-45, 38);
  for (int i = 0; i < 4000; ++i) {
    float v;
    // Odd rounds take raw bit patterns, which spread over all exponents and include denormals.
    if (i % 2) {
      uint32_t b = bits(gen);
      std::memcpy(&v, &b, sizeof v);
      // Infinities and NaNs must be skipped, since numtext ends the program on them.
      if (!std::isfinite(v)) continue;
    } else {
      // Short decimals land near the rounding boundaries and on exact halves.
      v = static_cast<float>(digits(gen) * std::pow(10.0, power(gen) - 8));
      // An even whole number plus a half, such as 1234566.5, is an exact tie at the eighth digit.
      // The half survives the cast only below 2^23, where singles still have a fraction bit.
      if (i % 4 == 0) v = static_cast<float>(digits(gen) / 2 * 2 + 0.5);
    }
    ASSERT_EQ(numtext(v), referencetext(v, 7, 'E')) << "bits of " << v;
  }
}

// Singles next to every power of ten, where the first digit's place and the
// carry change, and next to the decimal halves of seven digits (exact halves
// where a single holds one); the ends of the range that integer arithmetic
// rounds (1E-15 and 1E+19) among them.
TEST(numtext, singlesnearpowersandhalvesagreewithreference) {
  // Neighbouring bit patterns of positive singles are neighbouring values, also across a change of
  // exponent, so adding d to the pattern moves d singles away.
  auto around = [](float v, int ulps, auto check) {
    uint32_t b;
    std::memcpy(&b, &v, sizeof b);
    for (int d = -ulps; d <= ulps; ++d) {
      // The addition is modulo 2^32. Stepping below zero from the smallest denormals wraps to NaN
      // patterns, which the test on w drops.
      uint32_t c = b + static_cast<uint32_t>(d);
      float w;
      std::memcpy(&w, &c, sizeof w);
      if (std::isfinite(w) && w > 0) check(w), check(-w);
    }
  };
  // ASSERT returns from this lambda only, so the loops go on with the next value after a mismatch.
  auto same = [](float w) { ASSERT_EQ(numtext(w), referencetext(w, 7, 'E')) << "value " << w; };
  for (int p = -45; p <= 38; ++p) {
    around(static_cast<float>(std::pow(10.0, p)), 40, same);
    // Adding 0.5 puts a 5 in the eighth digit. With p = 6 the scale is 1, and 1234567.5 is tested
    // as it stands.
    for (long long m : {1000000LL, 1234567LL, 4999999LL, 9999999LL})
      around(static_cast<float>((m + 0.5) * std::pow(10.0, p - 6)), 3, same);
  }
  for (float v : {1e-15f, 1e19f, 0x1p23f, 0x1p24f, 0x1p63f, 0x1p64f}) around(v, 40, same);
}

TEST(numtext, randomdoublesagreewithreference) {
  std::mt19937_64 gen(99);
  std::uniform_int_distribution<uint64_t> bits;
  // Up to seventeen digits, one more than is shown, so that the last place really gets rounded.
  std::uniform_int_distribution<long long> digits(0, 99999999999999999LL);
  std::uniform_int_distribution<int> power(-30, 30);
  for (int i = 0; i < 4000; ++i) {
    double v;
    if (i % 2) {
      uint64_t b = bits(gen);
      std::memcpy(&v, &b, sizeof v);
      if (!std::isfinite(v)) continue;
    } else {
      v = static_cast<double>(digits(gen)) * std::pow(10.0, power(gen));
      // Whole numbers below 2^53 are exact in a double and so are their halves; an odd one of at
      // least 2E15 gives sixteen digits and an exact .5 behind them.
      if (i % 4 == 0) v = static_cast<double>(digits(gen) % (1LL << 53)) / 2;
    }
    ASSERT_EQ(numtext(v), referencetext(v, 16, 'D')) << "value " << v;
  }
}

struct readcase {
  const char* text;
  double v;
};

// The rows fix the reader's rules: blanks, tabs and line ends are skipped even between digits,
// reading stops at the first character that cannot continue the number, and an exponent without
// digits is dropped. Hexadecimal values up to FFFF are signed 16-bit, so &HFFFF is 65535 - 65536 =
// -1, but &H10000 is 65536.
TEST(textnum, reads) {
  const readcase cases[] = {
      {" 1 2.5", 12.5},
      {"-3e2", -300},
      {"12abc", 12},
      {"abc", 0},
      {"", 0},
      {"  \t\r\n 7", 7},
      {"1\t2\r3\n4", 1234},
      {"+5", 5},
      {"- 5", -5},
      {".5", 0.5},
      {"-.25", -0.25},
      {"5.", 5},
      {"1.2.3", 1.2},
      {".", 0},
      {"-", 0},
      {"+.e5", 0},
      {"2.5E-3", 0.0025},
      {"2.5e+3", 2500},
      {"1D3", 1000},
      {"1d-2", 0.01},
      {"1 E 2", 100},
      {"1e", 1},
      {"1e+", 1},
      {"1ex", 1},
      {"1E+07", 1e7},
      {"+07", 7},
      {"&H10", 16},
      {"&hff", 255},
      {"&HFFFF", -1},
      {"&H8000", -32768},
      {"&H10000", 65536},
      {"&O17", 15},
      {"&o 7 7", 63},
      {"&O8", 0},
      {"&HG", 0},
      {"&", 0},
      {"&X1", 0},
      {"0.1", 0.1},
      {"123456789012345678901234567890", 123456789012345678901234567890.0},
      {"1e-400", 0},
      {" .3333333333333333", 0.3333333333333333},
      {"4.940656458412465D-324", 4.940656458412465e-324},
  };
  // The comparison is exact, so the text must yield the very double the compiler makes of the
  // literal. Zeros of either sign compare equal.
  for (const auto& c : cases) EXPECT_EQ(textnum(c.text), c.v) << '"' << c.text << '"';
}

// Unlike numtext and realint, the reader does not end the program on overflow.
TEST(textnum, overflowinginputreadsasinfinity) {
  EXPECT_EQ(textnum("1e400"), std::numeric_limits<double>::infinity());
  EXPECT_EQ(textnum("-1D999"), -std::numeric_limits<double>::infinity());
}

TEST(textnum, readsbackeverydisplaytext) {
  std::mt19937_64 gen(5);
  std::uniform_real_distribution<double> mant(1, 10);
  // These powers, with a factor from 1 to 10, keep the cast to float within the normal range of
  // singles.
  std::uniform_int_distribution<int> power(-37, 37);
  for (int i = 0; i < 2000; ++i) {
    double d = mant(gen) * std::pow(10.0, power(gen));
    float f = static_cast<float>(d);
    // The texts are within half a unit of their last digit.
    EXPECT_LE(std::fabs(textnum(numtext(f)) - f), std::fabs(f) * 5.0000001e-7) << numtext(f);
    // Half a unit in the sixteenth digit is relatively largest for a leading 1.000...: 5E-16 of
    // the value. The slight excess in the factor leaves room for the arithmetic of the check.
    EXPECT_LE(std::fabs(textnum(numtext(d)) - d), std::fabs(d) * 5.0000001e-16) << numtext(d);
  }
}

TEST(intbytes, lowbytefirst) {
  const struct {
    int16_t v;
    const char bytes[2];
  } cases[] = {{1000, {'\xE8', '\x03'}}, {-1, {'\xFF', '\xFF'}}, {256, {'\x00', '\x01'}},
               {0, {'\x00', '\x00'}}, {-32768, {'\x00', '\x80'}}, {32767, {'\xFF', '\x7F'}}};
  // The length is given because bytes has no terminator and may hold zeros: 256 is 00 01.
  for (const auto& c : cases) EXPECT_EQ(intbytes(c.v), std::string(c.bytes, 2)) << c.v;
}

// Rounding comes before the range check: -32768.5 goes to the even -32768 and is accepted, though
// the value itself lies below the range.
TEST(realint, nearesthalvestoeven) {
  const struct {
    double v;
    int16_t n;
  } cases[] = {{2.5, 2},        {3.5, 4},       {-2.5, -2},       {0.5, 0},
               {1.5, 2},        {-0.5, 0},      {-1.5, -2},       {2.4999999, 2},
               {2.5000001, 3},  {-2.7, -3},     {32767.4, 32767}, {-32768.5, -32768},
               {32766.5, 32766}, {-32767.5, -32768}, {0.0, 0},    {-0.0, 0}};
  for (const auto& c : cases) EXPECT_EQ(realint(c.v), c.n) << c.v;
}

TEST(realint, outsiderangeisoverflow) {
  // 32767.5 is a tie whose even neighbour is 32768, so it is already out of range; -32768.6 rounds
  // to -32769.
  for (double v : {32767.5, 32768.0, -32768.6, -32769.0, 1e10,
                   std::numeric_limits<double>::infinity(),
                   std::numeric_limits<double>::quiet_NaN()}) {
    try {
      realint(v);
      ADD_FAILURE() << "no end for " << v;
    } catch (const programended& end) {
      EXPECT_EQ(end.status, 2);
      EXPECT_EQ(end.report, "Overflow");
    }
  }
}

// FIX and INT of the library (a point's pixel, an axis's first tick).
TEST(realfixfloor, keeptherealtype) {
  // The two differ for negative fractions: -2.7 is cut to -2 but floored to -3. 1e20 must come
  // back unchanged, which rules out a detour through a 64-bit integer.
  const struct {
    double v, fix, floor;
  } cases[] = {{-2.7, -2, -3}, {2.7, 2, 2}, {-3, -3, -3}, {0.5, 0, 0},
               {-0.5, -0.0, -1}, {1e20, 1e20, 1e20}, {-1e-30, -0.0, -1}};
  for (const auto& c : cases) {
    // -0.0 and 0.0 compare equal, so the sign of a zero result is not checked.
    EXPECT_EQ(realfix(c.v), c.fix) << c.v;
    EXPECT_EQ(realfloor(c.v), c.floor) << c.v;
  }
}

}  // namespace
