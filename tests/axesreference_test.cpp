// The axes checked against the separate working in axesreference.h, on chosen
// windows and on seeded pseudo-random ones: every segment and character that
// reaches the picture file, every text that reaches the text log, and the label
// texts of many tick values.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "axesreference.h"
#include "device/system/numtext.h"
#include "device/system/settings.h"
#include "lib/tolm.h"
#include "lib/tolm_internal.h"
#include "outputfixture.h"
#include "tests/support/ending.h"

namespace {

// The text log is opened by the first text of the process: name it before that.
const std::string logpath = [] {
  // This initialiser runs before main, so no test can draw a text ahead of it. The last argument
  // of setenv is 1, so a TOLM_TEXTLOG inherited from the shell is replaced.
  std::string p = outputscratch() + "/text.log";
  setenv("TOLM_TEXTLOG", p.c_str(), 1);
  settingsreload();  // the settings read anew
  return p;
}();

// The text log from byte position from on.
std::string logtext(std::streamoff from = 0) {
  // Binary mode keeps byte positions the same as those logsize reports, so a position taken
  // earlier can be passed to seekg unchanged.
  std::ifstream f(logpath, std::ios::binary);
  f.seekg(from);
  return {std::istreambuf_iterator<char>(f), {}};
}
std::streamoff logsize() {
  std::ifstream f(logpath, std::ios::binary | std::ios::ate);
  // No log exists until the first text is written; 0 then makes logtext read the coming log from
  // its start.
  return f ? std::streamoff(f.tellg()) : 0;
}

// A tiny generator of its own, so that the cases are the same everywhere.
struct dice {
  uint64_t s;
  uint32_t next() {
    // The product wraps modulo 2^64, which unsigned arithmetic defines. The low bits of such a
    // generator repeat after short periods, so the shift by 33 keeps the top 31.
    s = s * 6364136223846793005ull + 1442695040888963407ull;
    return uint32_t(s >> 33);
  }
  double unit() { return next() / 2147483648.0; }  // 0 <= u < 1
  // Both ends are included: range(-8, 8) picks among 17 values. hi must not be below lo, and hi -
  // lo + 1 must not come to zero, as it is the divisor.
  int range(int lo, int hi) { return lo + int(next() % uint32_t(hi - lo + 1)); }
  bool chance(double p) { return unit() < p; }
};

// ---------------------------------------------------------------- number texts

// The display texts and the reading that the labels are built on.
TEST(axesreference, numbertexts) {
  dice d{3};
  int differences = 0;
  for (int i = 0; i < 20000; ++i) {
    double x = (d.chance(0.5) ? -1 : 1) * std::pow(10.0, d.unit() * 60 - 30);
    // Three in ten values are cut to four decimals, so that short numbers occur too: 12.345678
    // becomes 12.3457, and a magnitude below 0.00005 becomes zero.
    if (d.chance(0.3)) x = std::nearbyint(x * 1e4) / 1e4;
    float f = float(x);
    std::string s = numtext(f), ds = numtext(x);
    // The count goes up at each mismatch, while only the first ten are printed; the final check on
    // differences therefore still sees the full number.
    if (s != ref::display(f) && ++differences <= 10)
      ADD_FAILURE() << "numtext(single " << f << "): " << s << ", want " << ref::display(f);
    if (ds != ref::displaydouble(x) && ++differences <= 10)
      ADD_FAILURE() << "numtext(double " << x << "): " << ds << ", want " << ref::displaydouble(x);
    if (textnum(s) != ref::number(s) && ++differences <= 10)
      ADD_FAILURE() << "textnum(" << s << "): " << textnum(s) << ", want " << ref::number(s);
    if (textnum(ds) != ref::number(ds) && ++differences <= 10)
      ADD_FAILURE() << "textnum(" << ds << "): " << textnum(ds) << ", want " << ref::number(ds);
  }
  EXPECT_EQ(differences, 0);
  // A first dropped digit of exactly 5 rounds up.
  EXPECT_EQ(numtext(12345665.0f), " 1.234567E+07");
  // Singles below 2^24 hold whole numbers exactly, so the dropped 5 is a true tie. The line above
  // is the telling one: rounding half to even would end it in 6, not 7, while this value gives 8
  // either way.
  EXPECT_EQ(numtext(12345675.0f), " 1.234568E+07");
  // Doubles of this size lie 0.25 apart, so the .5 is exact and again a tie that half to even
  // would send down to ...456.
  EXPECT_EQ(numtext(1234567890123456.5), " 1234567890123457");
}

// ---------------------------------------------------------------- label texts

TEST(axesreference, labeltextsofchosenvalues) {
  struct row {
    float value, precision;
    const char* text;
  } rows[] = {
      {0.30000012f, 0.01f, ".3"},     {0.9999999f, 0.01f, "1"},
      {99.99999f, 0.1f, "100"},       {-0.6000001f, 0.01f, "-.6"},
      {2.5f, 0.1f, "2.5"},            {1e7f, 1e5f, "1E+07"},
      {25000000.0f, 1e6f, "2.5E+07"}, {1e-7f, 1e-9f, ".0000001"},
      {0.0002f, 0.00001f, ".0002"},   {0.00001999999f, 1e-7f, "2E-05"},
      {99999990.0f, 450000.0f, "1E8"}, {0.0f, 0.01f, "0"},
      {-1e-17f, 1e-19f, "-1D-17"},    {12999997.0f, 1e6f, "1.3E+07"},
  };
  // The reference is held to the same written texts as the library, so a mistake shared by both
  // cannot pass here as agreement.
  for (const row& r : rows) {
    EXPECT_EQ(ref::axlabel(r.value, r.precision), r.text) << "value " << r.value;
    EXPECT_EQ(axlabel(r.value, r.precision), r.text) << "value " << r.value;
  }
}

// Tick values k * r as the axes make them, with the precision r / 22.
TEST(axesreference, labeltextsoftickvalues) {
  const float mantissas[] = {0.125f, 0.2f, 0.25f, 0.3f, 0.4f, 0.5f, 0.75f, 0.9f, 1,
                             1.5f,   2,    2.5f,  3,    4,    5,    6,     7.5f,  8};
  std::vector<float> steps;
  for (int j = -25; j <= 25; ++j)
    for (float m : mantissas) steps.push_back(float(m * std::pow(10.0, j)));
  dice d{7};
  for (int i = 0; i < 400; ++i) steps.push_back(float(std::pow(10.0, d.unit() * 30 - 15)));
  int differences = 0;
  for (float r : steps) {
    float q = float(r / 22.0);
    for (int k = -60; k <= 60; ++k) {
      // The product is formed in double and rounded to single once. With r = 0.2 and k = 3 that
      // gives 0.6000000238, a binary tail that the label must not show.
      float t = float(double(k) * r);
      std::string want = ref::axlabel(t, q), got = axlabel(t, q);
      if (want != got && ++differences <= 20)
        ADD_FAILURE() << "axlabel(" << t << ", " << q << "): " << got << ", want " << want;
    }
    // Large multiples put more digits in front of the tail: 4999 steps need four digits of the
    // roughly seven that a single holds, which leaves fewer for telling a tail from a real digit.
    for (int k : {999, 1000, 1001, 4999, 5001, 32767}) {
      float t = float(double(k) * r);
      std::string want = ref::axlabel(t, q), got = axlabel(t, q);
      if (want != got && ++differences <= 20)
        ADD_FAILURE() << "axlabel(" << t << ", " << q << "): " << got << ", want " << want;
    }
  }
  EXPECT_EQ(differences, 0);
}

// Values of any kind with precisions large and small.
TEST(axesreference, labeltextsofanyvalues) {
  dice d{11};
  int differences = 0;
  for (int i = 0; i < 20000; ++i) {
    float v = float((d.chance(0.5) ? -1 : 1) * std::pow(10.0, d.unit() * 44 - 22));
    // Magnitudes below 0.0005 turn into zero here, so zero is among the values tried; the next
    // condition keeps it away from log10.
    if (d.chance(0.3)) v = float(std::nearbyint(v * 1000) / 1000);  // near short decimals
    if (v != 0 && d.chance(0.4)) {  // a short decimal a few units of the last place off, as sums make them
      // scale is the weight of the last digit kept, leaving one to five significant digits. For v
      // = 123.4 and a draw of 2 it is 10^(2-2) = 1, and v becomes 123.
      double scale = std::pow(10.0, std::floor(std::log10(std::fabs(v))) - d.range(0, 4));
      v = float(std::nearbyint(v / scale) * scale);
      // Each pass moves v to the neighbouring single, upwards for positive n and downwards for
      // negative n, up to eight places; n = 0 leaves the decimal as it was rounded.
      for (int n = d.range(-8, 8); n != 0; n += n > 0 ? -1 : 1)
        v = std::nextafter(v, n > 0 ? INFINITY : -INFINITY);
    }
    // The precision runs from the size of the value itself down to a hundred-millionth of it, and
    // is 0 when v is 0.
    float q = float(std::fabs(v) * std::pow(10.0, -d.unit() * 8));
    std::string want = ref::axlabel(v, q), got = axlabel(v, q);
    if (want != got && ++differences <= 20)
      ADD_FAILURE() << "axlabel(" << v << ", " << q << "): " << got << ", want " << want;
  }
  EXPECT_EQ(differences, 0);
}

// ---------------------------------------------------------------------- axes

struct axiscase {
  int16_t rows;
  int16_t xa, xb, ya, yb;
  float xmin, xmax, ymin, ymax;
  bool equal;
  bool vertical;  // ordinata, else abcissa
  // at is a place on the other coordinate's range: the generators take it from the x limits for a
  // vertical axis and from the y limits for a horizontal one. step is measured along the axis
  // itself.
  float at, step;
  int16_t subdivisions;
  std::string title;
  int16_t colour;
};

std::string describe(const axiscase& c) {
  std::ostringstream o;
  // Nine significant digits identify a single uniquely, so a failing case can be rebuilt exactly
  // from its message.
  o.precision(9);
  o << (c.vertical ? "ordinata" : "abcissa") << " rows " << c.rows << " pixels " << c.xa << ".."
    << c.xb << " x " << c.ya << ".." << c.yb << " world " << c.xmin << ".." << c.xmax << " x "
    << c.ymin << ".." << c.ymax << (c.equal ? " equal" : "") << " at " << c.at << " step "
    << c.step << " subdivisions " << c.subdivisions << " title \"" << c.title << "\" colour "
    << c.colour;
  return o.str();
}

// The picture-file records of the bytes from position i on, as readable lines
// (32000 is read as a colour record, though a draw to the last column gives it too).
std::vector<std::string> readrecords(const std::string& b, size_t i) {
  std::vector<std::string> out;
  auto word = [&] {
    // Words are stored low byte first and are signed. Each char goes through uint8_t because a
    // plain char may be negative and would spread its sign over the high byte.
    int v = int16_t(uint8_t(b[i]) | uint8_t(b[i + 1]) << 8);
    i += 2;
    return v;
  };
  while (i + 1 < b.size()) {
    int w1 = word();
    // A colour record is one word long, so it must be recognised before a second word is taken.
    // 32001 reads as colour 0.
    if (w1 >= 32000) {
      out.push_back("colour " + std::to_string(w1 - 32001));
      continue;
    }
    int w2 = word();
    // The signs of the two words tell the other records apart, and coordinates are stored one
    // higher so that 0 keeps a sign: 101, 51 draws to 100, 50, while -101, 51 moves there.
    if (w1 > 0) {
      out.push_back("draw " + std::to_string(w1 - 1) + " " + std::to_string(w2 - 1));
    } else if (w2 > 0) {
      out.push_back("move " + std::to_string(-w1 - 1) + " " + std::to_string(w2 - 1));
    } else {
      // With neither word positive, one byte with the character code follows, so this record is
      // five bytes long. The first word -151 reads as 150 / 50 = 3; the second is shown as stored.
      int ch = uint8_t(b[i++]);
      out.push_back("char " + std::to_string((-w1 - 1) / 50) + " " + std::to_string(w2) + " " +
                    std::to_string(ch));
    }
  }
  return out;
}

// The text-log lines of the texts that symbol draws.
std::string loglines(const ref::drawing& d, ref::screenrows sr) {
  std::string s;
  for (const ref::call& c : d.calls) {
    // A text is expected in the log only if its whole cell height fits the screen: with maxy 479
    // and cells 16 high, y = 464 is the last row it may start on.
    if (c.segment || c.y < 0 || c.y > sr.maxy - sr.charheight + 1 || c.text.empty()) continue;
    s += std::to_string(c.x) + "\t" + std::to_string(c.y) + "\t" + std::to_string(c.operation) +
         "\t" + std::to_string(c.colour) + "\t" + c.text + "\n";
  }
  return s;
}

std::string firstdifference(const std::vector<std::string>& got,
                            const std::vector<std::string>& want) {
  size_t i = 0;
  while (i < got.size() && i < want.size() && got[i] == want[i]) ++i;
  std::ostringstream o;
  o << "records differ at " << i << " of " << got.size() << " (want " << want.size() << "):";
  // Up to three records before the difference and three after it are shown, got on the left and
  // wanted on the right. The test on i is needed because size_t would wrap below zero.
  for (size_t j = i >= 3 ? i - 3 : 0; j < i + 4; ++j)
    o << "\n  " << (j < got.size() ? got[j] : "-") << "   |   " << (j < want.size() ? want[j] : "-");
  return o.str();
}

// Runs one case on the library and on the reference; "" when they agree.
std::string compare(const axiscase& c) {
  librarystate(c.rows);
  startrecording(1);
  // These measures come from the library's own state, so they are read after librarystate has been
  // given the rows.
  ref::screenrows sr{tolm.maxy, tolm.charheight};
  int16_t window = 0, options = c.equal ? 4 : 0;
  programended opening = ending(
      [&] { region(window, c.xa, c.xb, c.ya, c.yb, c.xmin, c.xmax, c.ymin, c.ymax, options); });
  // A status of -1 stands for a call that returned normally; any other means the program was ended
  // inside it.
  if (opening.status != -1) return "region ends the program: " + opening.report;
  ref::window w = ref::opened(c.xa, c.xb, c.ya, c.yb, c.xmin, c.xmax, c.ymin, c.ymax, c.equal,
                              sr.maxy, sr.charheight);
  // The fields are compared exactly, without a tolerance, and before any axis is drawn, so that a
  // fault in the scaling is reported as such and not as a list of shifted lines.
  const windowrecord& got = windows[0];
  if (got.left != w.left || got.top != w.top || got.right != w.right || got.bottom != w.bottom ||
      got.xmin != w.xmin || got.xmax != w.xmax || got.ymin != w.ymin || got.ymax != w.ymax ||
      got.xoff != w.xoff || got.xscale != w.xscale || got.yoff != w.yoff ||
      got.yscale != w.yscale)
    return "window record differs";

  // The log keeps growing from case to case; the position taken here limits the later reading to
  // the texts of this one axis.
  std::streamoff logstart = logsize();
  programended end{-1, ""};
  try {
    if (c.vertical) ordinata(window, c.at, c.step, c.subdivisions, c.title, c.colour);
    else abcissa(window, c.at, c.step, c.subdivisions, c.title, c.colour);
  } catch (const programended& e) {
    end = e;
    tolm.picchan = 0;  // the end has written out and closed the file
  }
  ref::drawing d = c.vertical
                       ? ref::ordinata(w, sr, c.at, c.step, c.subdivisions, c.title, c.colour)
                       : ref::abcissa(w, sr, c.at, c.step, c.subdivisions, c.title, c.colour);
  // Overflow has to agree in both directions. When both sides overflow the case goes on, and the
  // records drawn up to that point are still compared.
  if (d.overflowed != (end.report == "Overflow"))
    return "end \"" + end.report + "\", want " + (d.overflowed ? "Overflow" : "none");
  if (!d.overflowed && end.status != -1) return "unexpected end \"" + end.report + "\"";

  std::string log = logtext(logstart);
  ref::pen p;
  std::string want = ref::records(d, sr, p), bytes = picturebytes().substr(3);
  // The raw bytes decide; the readable lines are made only for the message, so their ambiguity
  // about 32000 cannot hide a difference.
  if (bytes != want) return firstdifference(readrecords(bytes, 0), readrecords(want, 0));
  // After an overflow the text log is left out of the comparison.
  if (!d.overflowed && log != loglines(d, sr)) return "text log:\n" + log + "want:\n" + loglines(d, sr);
  return "";
}

void run(const std::vector<axiscase>& cases) {
  int differences = 0;
  for (const axiscase& c : cases) {
    std::string why;
    try {
      why = compare(c);
    } catch (const ref::overflow&) {
      // An overflow of an axis is handled inside compare through d.overflowed; one that escapes as
      // an exception is counted as a failed case, and the remaining cases still run.
      why = "the reference ran out of range";
    } catch (const programended& e) {
      why = "program ended: " + e.report;
    }
    if (!why.empty() && ++differences <= 10) ADD_FAILURE() << describe(c) << "\n" << why;
  }
  EXPECT_EQ(differences, 0) << "of " << cases.size() << " cases";
}

TEST(axesreference, chosenwindows) {
  std::vector<axiscase> cases;
  // The case is taken by value, so one description serves for an abcissa and then an ordinata with
  // the same window.
  auto both = [&](axiscase c) {
    c.vertical = false;
    cases.push_back(c);
    c.vertical = true;
    cases.push_back(c);
  };
  // The worked windows.
  both({479, 100, 500, 50, 350, 0, 10, 0, 1, false, false, 0, 0, 0, "X", 15});
  for (auto [lo, hi] : {std::pair{-3.0f, 3.0f}, {0.0f, 0.0009f}, {-1.0f, 1.0f}, {0.0f, 250.0f}})
    both({479, 40, 600, 50, 350, lo, hi, lo, hi, false, false, 0, 0, 0, "", 15});
  both({479, 100, 500, 50, 350, 0, 10, 0, 10, false, true, 0, 2, 0, "Y", 15});
  // The program's windows: the curve at equal scale, the plane of two ordinates.
  for (int16_t rows : {199, 349, 479})
    for (float X1 : {0.1f, 0.5f, 1.0f, 1.5f, 2.0f, 3.0f, 10.0f})
      for (float ytop : {0.5f, 1.0f, 1.2f, 2.0f, 5.0f, 10.0f}) {
        // The right limit is summed in double and rounded to single once. The 999 for the lower
        // edge lies beyond the last row of all three screens.
        both({rows, 190, 999, 5, 999, -0.03f, float(X1 + double(0.03f)), -0.05f, ytop, true,
              false, 0, 0, 0, "x", 7});
        both({rows, 0, 185, 150, 999, 0, ytop, 0, ytop, true, false, 0, 0, 0, "y1", 7});
      }
  // Steps given, without labels, subdivisions given or flipping the side,
  // axes off the world range, colours of a two-colour screen.
  for (int16_t rows : {199, 479})
    for (float step : {0.0f, 0.5f, -0.5f, 2.0f, 20.0f})
      for (int16_t sub : {0, 1, 3, -4, 12})
        for (float at : {-20.0f, 0.0f, 3.3f, 20.0f})
          both({rows, 40, 600, 20, 180, -4.5f, 8, -1, 9.5f, false, false, at, step, sub, "t",
                int16_t(rows == 199 ? -5 : 7)});
  // Ranges whose upper end is a multiple of the step.
  for (float hi : {1.0f, 2.0f, 5.0f, 100.0f, 1000.0f, 2.5e-5f, 3e6f})
    both({349, 10, 630, 10, 330, 0, hi, -hi, hi, false, false, 0, 0, 0, "", 14});
  run(cases);
}

axiscase randomcase(dice& d) {
  // The numeric fields have no defaults, so each must be assigned before the case is returned.
  // Adding or moving a draw shifts the later ones, and with them the cases of both generated
  // tests.
  axiscase c;
  const int16_t rowschoice[] = {199, 349, 479};
  c.rows = rowschoice[d.range(0, 2)];
  c.xa = int16_t(d.range(-10, 500));
  c.xb = int16_t(c.xa + d.range(30, 700));
  c.ya = int16_t(d.range(-10, c.rows / 2));
  c.yb = int16_t(c.ya + d.range(30, c.rows + 100));
  // Half the windows have their left and right pixel edges given in reverse order.
  if (d.chance(0.5)) std::swap(c.xa, c.xb);
  auto limits = [&](float& lo, float& hi) {
    double scale = std::pow(10.0, d.unit() * 11 - 5);
    double width = scale * (0.05 + d.unit() * 5);
    double start = d.chance(0.2) ? 0 : d.chance(0.2) ? -width / 2 : scale * (d.unit() * 6 - 3);
    lo = float(start);
    hi = float(start + width);
    if (d.chance(0.2)) {  // an end on a round multiple
      // unit is a quarter or a half of the power of ten at or below the width. A width of 30 gives
      // 2.5 or 5, so an upper end of 31.2 moves up to 32.5 or 35.
      double unit = std::pow(10.0, std::floor(std::log10(width))) * (d.chance(0.5) ? 0.25 : 0.5);
      hi = float(unit * std::ceil(hi / unit));
    }
    if (!(lo < hi)) hi = std::nextafter(lo, INFINITY);
  };
  limits(c.xmin, c.xmax);
  limits(c.ymin, c.ymax);
  c.equal = d.chance(0.25);
  c.vertical = d.chance(0.5);
  float lo = c.vertical ? c.xmin : c.ymin, hi = c.vertical ? c.xmax : c.ymax;
  // Apart from the plain zeros, the axis falls anywhere from a fifth of the range below the lower
  // limit to a fifth above the upper one.
  c.at = d.chance(0.2) ? 0.0f : float(lo + (hi - lo) * (d.unit() * 1.4 - 0.2));
  double range = c.vertical ? double(c.ymax) - c.ymin : double(c.xmax) - c.xmin;
  double u = d.unit();
  // One draw settles both questions: below 0.7 the step is zero, up to 0.85 positive, beyond that
  // negative. Its size is the range divided by 1 to 16.
  c.step = u < 0.7 ? 0.0f : float((u < 0.85 ? 1 : -1) * range / (1 + d.unit() * 15));
  u = d.unit();
  c.subdivisions = int16_t(u < 0.6 ? 0 : u < 0.8 ? d.range(1, 12) : -d.range(1, 12));
  int n = d.chance(0.5) ? 0 : d.range(1, 6);
  for (int i = 0; i < n; ++i) c.title += char('A' + d.range(0, 25));
  c.colour = int16_t(d.range(-20, 20));
  return c;
}

// Narrow and wide windows, ranges far from zero, axes on and beyond the limits,
// steps much smaller or larger than the range, many subdivisions, long titles.
axiscase extremecase(dice& d) {
  axiscase c = randomcase(d);
  if (d.chance(0.4)) {
    // randomcase may have swapped the edges, so the smaller is taken, and not below 0, before a
    // width of 3 to 60 pixels is added.
    c.xa = std::max<int16_t>(std::min(c.xa, c.xb), 0);
    c.xb = int16_t(c.xa + d.range(3, 60));
    c.ya = std::max<int16_t>(c.ya, 0);
    c.yb = int16_t(c.ya + d.range(3, 60));
  }
  auto far = [&](float& lo, float& hi) {
    double scale = std::pow(10.0, d.unit() * 19 - 9);
    double offset = scale * std::pow(10.0, d.unit() * 6) * (d.chance(0.5) ? -1 : 1);
    lo = float(offset);
    hi = float(offset + scale * (0.05 + d.unit() * 5));
    // Far from zero the two limits can round to the same single: near 1000000 singles lie 0.0625
    // apart, while a width may be as small as 0.05. The next single up keeps the range from being
    // empty.
    if (!(lo < hi)) hi = std::nextafter(lo, INFINITY);
  };
  if (d.chance(0.5)) far(c.xmin, c.xmax);
  if (d.chance(0.5)) far(c.ymin, c.ymax);
  // The limits are read again because far may have replaced them. Unless a new place is drawn
  // below, at keeps its value from the old range and can then lie far outside.
  float lo = c.vertical ? c.xmin : c.ymin, hi = c.vertical ? c.xmax : c.ymax;
  const float places[] = {lo, hi, float(lo - 1e3 * (double(hi) - lo)), float(hi + 1e3 * (double(hi) - lo))};
  if (d.chance(0.4)) c.at = places[d.range(0, 3)];
  double range = c.vertical ? double(c.ymax) - c.ymin : double(c.xmax) - c.xmin;
  if (d.chance(0.4))
    c.step = float((d.chance(0.8) ? 1 : -1) * range * std::pow(10.0, d.unit() * 5 - 3.5));
  if (d.chance(0.3)) {
    // The ends of the 16-bit range are included; -32768 has no positive counterpart in that type.
    const int16_t many[] = {-32768, 32767, 100, -250, 31};
    c.subdivisions = many[d.range(0, 4)];
  }
  if (d.chance(0.1)) c.title = std::string(d.range(20, 90), 'W');
  if (d.chance(0.2)) c.colour = int16_t(d.range(-32768, 32767));
  return c;
}

TEST(axesreference, extremewindows) {
  dice d{77};
  std::vector<axiscase> cases;
  for (int i = 0; i < 3000; ++i) cases.push_back(extremecase(d));
  run(cases);
}

TEST(axesreference, randomwindows) {
  dice d{2024};
  std::vector<axiscase> cases;
  for (int i = 0; i < 3000; ++i) cases.push_back(randomcase(d));
  run(cases);
}

}  // namespace
