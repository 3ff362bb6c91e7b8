// Labelled axes, read back from the picture file: every segment and character
// the axes draw is also recorded there while a picture is written to the file.
#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <string>
#include <vector>

#include "lib/tolm.h"
#include "lib/tolm_internal.h"
#include "outputfixture.h"

namespace {

struct segment {
  double x1, y1, x2, y2;  // pixels
  int colour;
};
struct text {
  int x, y;
  std::string s;
  int colour;
};
struct picture {
  std::vector<segment> segments;
  std::vector<text> texts;
};

int word(const std::string& b, size_t& i) {
  int v = static_cast<int16_t>(uint8_t(b[i]) | uint8_t(b[i + 1]) << 8);
  i += 2;
  return v;
}

// Decodes the records after the header. Characters of one text sit in cells
// 8 pixels apart on one row, so consecutive ones join into one text.
picture decode(const std::string& b, double yscale) {
  picture p;
  size_t i = 3;
  int colour = -1;  // the writer starts at -1 and writes no record for that colour
  double penx = 0, peny = 0;
  while (i < b.size()) {
    int w1 = word(b, i);
    if (w1 >= 32000) {
      colour = w1 - 32001;
      continue;
    }
    int w2 = word(b, i);
    if (w1 > 0) {
      double x = (w1 - 1) / 50.0, y = (w2 - 1) / yscale;
      p.segments.push_back({penx, peny, x, y, colour});
      penx = x;
      peny = y;
    } else if (w2 > 0) {
      penx = (-w1 - 1) / 50.0;
      peny = (w2 - 1) / yscale;
    } else {
      int x = (-w1 - 1) / 50;
      int y = static_cast<int>(std::lround((-w2 - 1) / yscale));
      char ch = b[i++];
      if (!p.texts.empty() && p.texts.back().y == y &&
          p.texts.back().x + 8 * int(p.texts.back().s.size()) == x)
        p.texts.back().s += ch;
      else
        p.texts.push_back({x, y, std::string(1, ch), colour});
    }
  }
  return p;
}

struct windowsetup {
  int16_t left, right, top, bottom;
  float xmin, xmax, ymin, ymax;
};
const windowsetup tenbyone = {100, 500, 50, 350, 0, 10, 0, 1};

class axes : public ::testing::Test {
 protected:
  // A screen of the given rows with a picture file being written, and window 0.
  void start(const windowsetup& w, int16_t rows = 479) {
    librarystate(rows);
    startrecording(1);
    int16_t window = 0, options = 0;
    region(window, w.left, w.right, w.top, w.bottom, w.xmin, w.xmax, w.ymin, w.ymax, options);
  }

  picture finish() { return decode(picturebytes(), 23950.0 / tolm.maxy); }
};

// Ticks of a horizontal axis are vertical segments, split by length into
// major (length 4 h1) and minor (2 h1) ones; the results are pixel columns.
struct ticks {
  std::vector<double> major, minor;
  std::vector<segment> lines;  // everything else
};
ticks verticalticks(const picture& p, double h1) {
  ticks t;
  for (const auto& s : p.segments) {
    double len = std::fabs(s.y2 - s.y1);
    if (s.x1 != s.x2 || len == 0) t.lines.push_back(s);
    else if (len > 3 * h1) t.major.push_back(s.x1);
    else t.minor.push_back(s.x1);
  }
  return t;
}
ticks horizontalticks(const picture& p) {
  ticks t;
  for (const auto& s : p.segments) {
    double len = std::fabs(s.x2 - s.x1);
    if (s.y1 != s.y2 || len > 12) t.lines.push_back(s);
    else if (len > 7) t.major.push_back(s.y1);
    else t.minor.push_back(s.y1);
  }
  return t;
}

double column(float x) { return double(windows[0].xscale) * x + windows[0].xoff; }
double row(float y) { return double(windows[0].yscale) * y + windows[0].yoff; }

// File units are 1/50 pixel across (and 1/50 row down on a 480-row screen).
constexpr double unit = 0.021;

void expectpositions(const std::vector<double>& got, const std::vector<float>& values,
                     double (*place)(float)) {
  ASSERT_EQ(got.size(), values.size());
  for (size_t i = 0; i < values.size(); ++i)
    EXPECT_NEAR(got[i], place(values[i]), unit) << "tick " << values[i];
}

std::vector<std::string> strings(const std::vector<text>& texts) {
  std::vector<std::string> out;
  for (const auto& t : texts) out.push_back(t.s);
  return out;
}

TEST_F(axes, abcissaonateninterval) {
  start(tenbyone);
  abcissa(0, 0, 0, 0, "X", 15);
  picture p = finish();
  ticks t = verticalticks(p, 479 / 199.0);

  ASSERT_EQ(t.lines.size(), 1u);  // the axis line across the window at row 350
  EXPECT_NEAR(t.lines[0].y1, 350, unit);
  EXPECT_EQ(std::fmin(t.lines[0].x1, t.lines[0].x2), 100);
  EXPECT_EQ(std::fmax(t.lines[0].x1, t.lines[0].x2), 500);
  expectpositions(t.major, {1, 2, 3, 4, 5, 6, 7, 8, 9}, column);
  EXPECT_EQ(t.minor.size(), 40u);  // 5 intervals per step, none at 0 or 10
  for (double x : t.minor) EXPECT_NEAR(std::fmod(x - 100 + unit, 8), 0, 2 * unit) << x;

  ASSERT_EQ(p.texts.size(), 10u);
  for (int k = 1; k <= 9; ++k) {
    const text& l = p.texts[k - 1];
    EXPECT_EQ(l.s, std::to_string(k));
    EXPECT_EQ(l.x, 100 + 40 * k - 8);
    EXPECT_EQ(l.y, 357);
    EXPECT_EQ(l.colour, 15);
  }
  EXPECT_EQ(p.texts[9].s, "X");
  EXPECT_EQ(p.texts[9].x, 492);
  EXPECT_EQ(p.texts[9].y, 328);
  for (const auto& s : p.segments) EXPECT_EQ(s.colour, 15);
  // Major ticks reach h2 = 2 maxy / 199 above and below the axis, minor ones h1.
  for (const auto& s : p.segments) {
    if (s.x1 != s.x2) continue;
    double half = std::fabs(s.y2 - s.y1) > 7 ? 2 * 479 / 199.0 : 479 / 199.0;
    EXPECT_NEAR(std::fmin(s.y1, s.y2), 350 - half, unit);
    EXPECT_NEAR(std::fmax(s.y1, s.y2), 350 + half, unit);
  }
}

TEST_F(axes, ordinataonaunitinterval) {
  start(tenbyone);
  ordinata(0, 0, 0, 0, "Y", 15);
  picture p = finish();
  ticks t = horizontalticks(p);

  ASSERT_EQ(t.lines.size(), 1u);  // the axis line down column 100
  EXPECT_EQ(t.lines[0].x1, 100);
  EXPECT_EQ(t.lines[0].x2, 100);
  expectpositions(t.major, {0.8f, 0.6f, 0.4f, 0.2f, 0}, row);
  expectpositions(t.minor, {0.9f, 0.7f, 0.5f, 0.3f, 0.1f}, row);
  for (const auto& s : p.segments) {  // ticks of 4.8 and 2.4 pixels each way
    if (s.y1 != s.y2) continue;
    double half = std::fabs(s.x2 - s.x1) > 7 ? 4.8 : 2.4;
    EXPECT_NEAR(std::fmin(s.x1, s.x2), 100 - half, unit);
    EXPECT_NEAR(std::fmax(s.x1, s.x2), 100 + half, unit);
  }

  const struct {
    const char* s;
    int x, y;
  } expected[] = {{".8", 107, 98}, {".6", 107, 158}, {".4", 107, 218}, {".2", 107, 278},
                  {"0", 107, 338}, {"Y", 107, 49}};
  ASSERT_EQ(p.texts.size(), std::size(expected));
  for (size_t i = 0; i < std::size(expected); ++i) {
    EXPECT_EQ(p.texts[i].s, expected[i].s);
    EXPECT_EQ(p.texts[i].x, expected[i].x) << expected[i].s;
    EXPECT_EQ(p.texts[i].y, expected[i].y) << expected[i].s;
  }
}

// Automatic steps on other ranges, in a window 40..600 wide.
TEST_F(axes, abcissaautomaticsteps) {
  const struct {
    float xmin, xmax;
    std::vector<float> major;
    std::vector<std::string> labels;
    int subdivisions;
  } cases[] = {
      {-3, 3, {-2, -1, 0, 1, 2}, {"-2", "-1", "0", "1", "2"}, 10},
      {0, 0.0009f, {0.0002f, 0.0004f, 0.0006f, 0.0008f}, {".0002", ".0004", ".0006", ".0008"}, 2},
      {-1, 1, {-0.75f, -0.5f, -0.25f, 0, 0.25f, 0.5f, 0.75f},
       {"-.75", "-.5", "-.25", "0", ".25", ".5", ".75"}, 5},
      {0, 250, {25, 50, 75, 100, 125, 150, 175, 200, 225},
       {"25", "50", "75", "100", "125", "150", "175", "200", "225"}, 5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "x " << c.xmin << ".." << c.xmax);
    start({40, 600, 50, 350, c.xmin, c.xmax, 0, 1});
    abcissa(0, 0, 0, 0, "", 15);
    picture p = finish();
    ticks t = verticalticks(p, 479 / 199.0);
    expectpositions(t.major, c.major, column);
    std::vector<std::string> labels = strings(p.texts);
    EXPECT_EQ(labels, c.labels);
    // Minor ticks between the first two major ones.
    int between = 0;
    for (double x : t.minor) between += x > t.major[0] && x < t.major[1];
    EXPECT_EQ(between, c.subdivisions - 1);
  }
}

TEST_F(axes, ordinatagivenstepincludesbothlimits) {
  const struct {
    float ymax;
    const char* title;
    std::vector<std::string> labels;
  } cases[] = {
      // The top tick lies on the window's top row: never labelled.
      {10, "Y", {"8", "6", "4", "2", "0"}},
      {10, "", {"8", "6", "4", "2", "0"}},
      // 14 rows below the top: labelled only without a title.
      {10.5f, "Y", {"8", "6", "4", "2", "0"}},
      {10.5f, "", {"10", "8", "6", "4", "2", "0"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "ymax " << c.ymax << " title \"" << c.title << '"');
    start({100, 500, 50, 350, 0, 10, 0, c.ymax});
    ordinata(0, 0, 2, 0, c.title, 15);
    picture p = finish();
    ticks t = horizontalticks(p);
    expectpositions(t.major, {10, 8, 6, 4, 2, 0}, row);
    expectpositions(t.minor, {9, 7, 5, 3, 1}, row);
    std::vector<std::string> expected = c.labels;
    if (*c.title) expected.push_back(c.title);  // an empty title records nothing
    EXPECT_EQ(strings(p.texts), expected);
  }
}

TEST_F(axes, negativestepdrawsticksbutnolabels) {
  start(tenbyone);
  abcissa(0, 0, -1, 0, "X", 15);
  ordinata(0, 0, -0.2f, 0, "Y", 15);
  picture p = finish();
  ASSERT_EQ(strings(p.texts), (std::vector<std::string>{"X", "Y"}));
  int major = 0;
  for (const auto& s : p.segments) {
    double len = std::fabs(s.y2 - s.y1);
    major += s.x1 == s.x2 && len > 9 && len < 12;
  }
  EXPECT_EQ(major, 9);
}

TEST_F(axes, abcissastepbeyondrangedrawsonlytheline) {
  start(tenbyone);
  abcissa(0, 0, 20, 0, "X", 15);
  picture p = finish();
  EXPECT_EQ(p.segments.size(), 1u);
  EXPECT_TRUE(p.texts.empty());
}

TEST_F(axes, negativesubdivisionsflipthesides) {
  start(tenbyone);
  abcissa(0, 0, 0, -2, "X", 15);
  ordinata(0, 0, 0, -2, "Y", 15);
  picture p = finish();
  ticks t = verticalticks(p, 479 / 199.0);
  EXPECT_EQ(t.minor.size(), 10u);  // 2 intervals per step: 0.5, 1.5 .. 9.5
  ASSERT_EQ(p.texts.size(), 16u);
  // Labels above the axis and the title below it.
  EXPECT_EQ(p.texts[0].s, "1");
  EXPECT_EQ(p.texts[0].y, 327);
  EXPECT_EQ(p.texts[9].s, "X");
  EXPECT_EQ(p.texts[9].y, 356);
  // Labels and title to the left of the vertical axis.
  const struct {
    const char* s;
    int x;
  } left[] = {{".8", 78}, {".6", 78}, {".4", 78}, {".2", 78}, {"0", 86}, {"Y", 85}};
  for (size_t i = 0; i < std::size(left); ++i) {
    EXPECT_EQ(p.texts[10 + i].s, left[i].s);
    EXPECT_EQ(p.texts[10 + i].x, left[i].x) << left[i].s;
  }
}

TEST_F(axes, positionoutsidetherangeliesontheedge) {
  start(tenbyone);
  abcissa(0, 5, -1, 1, "", 15);
  ordinata(0, 20, -1, 1, "", 15);
  picture p = finish();
  ASSERT_GE(p.segments.size(), 2u);
  EXPECT_NEAR(p.segments[0].y1, 50, unit);  // at ymax: the top row
  EXPECT_NEAR(p.segments[0].y2, 50, unit);
  bool vertical = false;
  for (const auto& s : p.segments) vertical |= s.x1 == 500 && s.x2 == 500 && s.y1 != s.y2;
  EXPECT_TRUE(vertical);  // at xmax: the right column
}

TEST_F(axes, twocolourscreenkeepsthesign) {
  const struct {
    int16_t colour;
    int recorded;
  } cases[] = {{7, 1}, {-5, -1}, {0, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.colour);
    start(tenbyone, 199);
    abcissa(0, 0, 0, 0, "X", c.colour);
    ordinata(0, 0, 0, 0, "Y", c.colour);
    picture p = finish();
    ASSERT_FALSE(p.segments.empty());
    for (const auto& s : p.segments) EXPECT_EQ(s.colour, c.recorded);
    for (const auto& l : p.texts) EXPECT_EQ(l.colour, c.recorded);
  }
}

TEST_F(axes, colourabove15keepsitslowbits) {
  start(tenbyone);
  abcissa(0, 0, 0, 0, "X", 23);
  picture p = finish();
  for (const auto& s : p.segments) EXPECT_EQ(s.colour, 7);
}

TEST_F(axes, badwindowsarelibraryerrors) {
  const struct {
    int16_t window;
    bool vertical;
    const char* name;
    int reason;
  } cases[] = {{10, false, "abcissa", 2}, {-1, false, "abcissa", 2}, {10, true, "ordinata", 2},
               {-1, true, "ordinata", 2}, {3, false, "abcissa", 7},  {3, true, "ordinata", 7}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.name << " window " << c.window);
    start(tenbyone);
    programend([&] {
      if (c.vertical) ordinata(c.window, 0, 0, 0, "Y", 15);
      else abcissa(c.window, 0, 0, 0, "X", 15);
    });
    EXPECT_EQ(textrow(7, 28), c.name);
    EXPECT_EQ(textrow(9, 18), reasontext(c.reason) + "!");
  }
}

TEST_F(axes, abcissatickindexbeyond16bitsisoverflow) {
  start({100, 500, 50, 350, 1e6f, 1e6f + 10, 0, 1});
  programended end = programend([] { abcissa(0, 0, 0.01f, 0, "X", 15); });
  EXPECT_EQ(end.status, 2);
  EXPECT_EQ(end.report, "Overflow");
}

TEST_F(axes, ordinatabeyond16bitsdrawsonlytheline) {
  start({100, 500, 50, 350, 0, 10, 1e6f, 1e6f + 10});
  ordinata(0, 0, 0.01f, 0, "Y", 15);
  picture p = finish();
  EXPECT_EQ(p.segments.size(), 1u);
  EXPECT_TRUE(p.texts.empty());
}

// A range so small that the automatic step underflows to zero.
TEST_F(axes, steptoosmallforsinglesisdivisionbyzero) {
  const struct {
    bool vertical;
  } cases[] = {{false}, {true}};
  for (const auto& c : cases) {
    start({100, 500, 50, 350, 0, 1e-44f, 0, 1e-44f});
    programended end = programend([&] {
      if (c.vertical) ordinata(0, 0, 0, 0, "Y", 15);
      else abcissa(0, 0, 0, 0, "X", 15);
    });
    EXPECT_EQ(end.report, "Division by zero") << (c.vertical ? "ordinata" : "abcissa");
  }
}

// Windows worked by hand: the step each must choose, the ticks it draws (major
// ones as world values, minor ones counted, each kind of its own length), and
// every label and title with its pixel cell. Rows 479, 349 and 199 are the
// screens of 480, 350 and 200 lines; h1 = maxy / 199 and h2 = 2 h1 are the
// abcissa's half tick lengths, 2.4 and 4.8 the ordinata's.
struct placed {
  std::string s;
  int x, y;
};
struct workedcase {
  const char* why;
  int16_t rows;
  windowsetup w;
  bool vertical;  // ordinata, else abcissa
  float at, step;
  int16_t subdivisions;
  const char* title;
  std::vector<float> major;
  int minor;
  std::vector<placed> labels;  // the title last
};

const workedcase workedcases[] = {
    // 0..10.5 on 630 px: 60 px a unit. The automatic step doubles from 0.25
    // while more than 11 of it fill the range: 0.5 (21), 1 (10.5, kept). "10"
    // needs 2*12+16 = 40 <= 60 px. One-character labels start 8 px left of the
    // tick, two-character ones 8; the axis at y = 0 is row 350, labels at
    // 350 + h2 + 2 = 356.8 -> 357. Minor: the label "1" has no divisor, so 10
    // intervals of 6 px (> 5): 104 tenths below 10.5 less the 10 whole ones.
    {"step kept at 10.5 ticks", 479, {5, 635, 50, 350, 0, 10.5f, 0, 1}, false, 0, 0, 0, "",
     {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, 94,
     {{"1", 57, 357}, {"2", 117, 357}, {"3", 177, 357}, {"4", 237, 357}, {"5", 297, 357},
      {"6", 357, 357}, {"7", 417, 357}, {"8", 477, 357}, {"9", 537, 357}, {"10", 597, 357}}},
    // 0..10 on 280 px: 28 px a unit, step 1. A one-character label needs
    // 12 + 16 = 28 px: it just fits, so the step is not doubled. Minor: 10
    // intervals of 2.8 px are too narrow (<= 5), 5 of 5.6 px are drawn: 4 in
    // each of the 10 unit intervals.
    {"labels fit exactly", 479, {100, 380, 50, 350, 0, 10, 0, 1}, false, 0, 0, 0, "",
     {1, 2, 3, 4, 5, 6, 7, 8, 9}, 40,
     {{"1", 120, 357}, {"2", 148, 357}, {"3", 176, 357}, {"4", 204, 357}, {"5", 232, 357},
      {"6", 260, 357}, {"7", 288, 357}, {"8", 316, 357}, {"9", 344, 357}}},
    // 0..10 on 50 px: 5 px a unit. The fit doubles 1, 2, 4 to 8 ("8" needs 28 <=
    // 40 px). 8 is more than 0.57 of the range (5.7): the leading power of ten (1)
    // is taken off while more than twice of it remains: 7, 6, 5. One tick at 5
    // (column 125). Minor: 10 and 5 intervals are <= 5 px, 2 of 12.5 px are
    // drawn: at 2.5 and 7.5.
    {"reduced step", 479, {100, 150, 50, 350, 0, 10, 0, 1}, false, 0, 0, 0, "", {5}, 2,
     {{"5", 117, 357}}},
    // The labels go below the axis while it lies above maxy - 2 charheight (447
    // on 480 lines), else above it, and the title on the other side. At row 455:
    // labels at 455 - h2 - 2 - 16 = 432.2 -> 432, the title at 455 + h2 + 1 =
    // 460.8 -> 461, 8 px a character left of the right edge.
    {"axis near the bottom", 479, {100, 500, 50, 455, 0, 10, 0, 1}, false, 0, 0, 0, "X",
     {1, 2, 3, 4, 5, 6, 7, 8, 9}, 40,
     {{"1", 132, 432}, {"5", 292, 432}, {"9", 452, 432}, {"X", 492, 461}}},
    // At row 447 exactly the labels are still above: 447 - 22.8 -> 424, title 452.8 -> 453.
    {"axis on the side limit", 479, {100, 500, 50, 447, 0, 10, 0, 1}, false, 0, 0, 0, "X",
     {1, 2, 3, 4, 5, 6, 7, 8, 9}, 40,
     {{"1", 132, 424}, {"5", 292, 424}, {"9", 452, 424}, {"X", 492, 453}}},
    // One row higher they are below: 446 + 6.8 -> 453, the title 446 - 21.8 -> 424.
    {"axis above the side limit", 479, {100, 500, 50, 446, 0, 10, 0, 1}, false, 0, 0, 0, "X",
     {1, 2, 3, 4, 5, 6, 7, 8, 9}, 40,
     {{"1", 132, 453}, {"5", 292, 453}, {"9", 452, 453}, {"X", 492, 424}}},
    // 200 lines: h1 = 1, h2 = 2, characters 8 high, limit 183. At 184 above:
    // 184 - 2 - 2 - 8 = 172, title 184 + 3 = 187; at 182 below: 186, title 171.
    {"200 lines, axis at 184", 199, {100, 500, 20, 184, 0, 10, 0, 1}, false, 0, 0, 0, "X",
     {1, 2, 3, 4, 5, 6, 7, 8, 9}, 40,
     {{"1", 132, 172}, {"5", 292, 172}, {"9", 452, 172}, {"X", 492, 187}}},
    {"200 lines, axis at 182", 199, {100, 500, 20, 182, 0, 10, 0, 1}, false, 0, 0, 0, "X",
     {1, 2, 3, 4, 5, 6, 7, 8, 9}, 40,
     {{"1", 132, 186}, {"5", 292, 186}, {"9", 452, 186}, {"X", 492, 171}}},
    // 350 lines: h2 = 3.5, limit 317. At 317 above: 317 - 21.5 -> 295, title
    // 321.5 -> 322; at 316 below: 321.5 -> 322, title 294.5 -> 295.
    {"350 lines, axis at 317", 349, {100, 500, 20, 317, 0, 10, 0, 1}, false, 0, 0, 0, "X",
     {1, 2, 3, 4, 5, 6, 7, 8, 9}, 40,
     {{"1", 132, 295}, {"5", 292, 295}, {"9", 452, 295}, {"X", 492, 322}}},
    {"350 lines, axis at 316", 349, {100, 500, 20, 316, 0, 10, 0, 1}, false, 0, 0, 0, "X",
     {1, 2, 3, 4, 5, 6, 7, 8, 9}, 40,
     {{"1", 132, 322}, {"5", 292, 322}, {"9", 452, 322}, {"X", 492, 295}}},
    // Pixel corners given right to left are the same window; y = 5 lies above
    // the range and the axis on the top row 50: labels below at 56.8 -> 57,
    // the title above at 50 - h2 - 17 = 28.2 -> 28.
    {"reversed corners, axis clamped to the top", 479, {500, 100, 350, 50, 0, 10, 0, 1}, false,
     5, 0, 0, "X", {1, 2, 3, 4, 5, 6, 7, 8, 9}, 40,
     {{"1", 132, 57}, {"5", 292, 57}, {"9", 452, 57}, {"X", 492, 28}}},
    // 0..2.5e6 on 560 px. The automatic step: 0.25 of the power of ten below
    // 0.6 of the range, 250000, 10 of them fill the range. "250000" needs
    // 6*12+16 = 88 px but the step is 56 px wide: doubled to 500000 (112 px),
    // where "1000000" needs 100. Labels of n > 1 characters start 4n px left.
    // Minor: "500000" less its zeros is 5, divided by 5: intervals of 22 px,
    // 4 in each of the 5 intervals below 2.5e6.
    {"huge range", 479, {40, 600, 50, 350, 0, 2.5e6f, 0, 1}, false, 0, 0, 0, "",
     {5e5f, 1e6f, 1.5e6f, 2e6f}, 20,
     {{"500000", 128, 357}, {"1000000", 236, 357}, {"1500000", 348, 357},
      {"2000000", 460, 357}}},
    // A negative step: ticks of its magnitude, no labels, the title still drawn.
    // 4 subdivisions given: 10 halves below 10 less the multiples of 2.
    {"negative step with subdivisions", 479, {100, 500, 50, 350, 0, 10, 0, 1}, false, 0, -2, 4,
     "X", {2, 4, 6, 8}, 15, {{"X", 492, 328}}},

    // Ordinata: 0..9.9375 on 477 rows, 48 a unit. The automatic step doubles
    // from 0.125 while 9.9 or more of it fill the range: 1 fills 9.9375, so 2.
    // 2 * 48 px is more than 2 charheight + maxy / 200 = 34 -> kept. Ticks from
    // 8 down, row 477 - 48 t; labels 7.2 px right of column 100, 12 rows above
    // the tick; the label of 0 would start on row 465, its 16-row cell past the
    // last row (464 is the lowest start): not drawn. Minor: "2" divided by 2, at
    // the odd values.
    {"ordinata step doubled at 9.9", 479, {100, 500, 0, 477, 0, 10, 0, 9.9375f}, true, 0, 0, 0,
     "", {8, 6, 4, 2, 0}, 5,
     {{"8", 107, 81}, {"6", 107, 177}, {"4", 107, 273}, {"2", 107, 369}}},
    // 0..10 on 175 rows, 17.5 a unit: step 2 (10 of 1 fill the range: doubled),
    // 2 * 17.5 = 35 px, not less than 34: kept. The top tick on the top row has
    // no label. Rows 225 - 17.5 t.
    {"ordinata step just tall enough", 479, {100, 500, 50, 225, 0, 10, 0, 10}, true, 0, 0, 0, "",
     {10, 8, 6, 4, 2, 0}, 5,
     {{"8", 107, 73}, {"6", 107, 108}, {"4", 107, 143}, {"2", 107, 178}, {"0", 107, 213}}},
    // 200 lines: 0..20 on 136 rows, 6.8 a unit. Step 2.5 (8 of them); 2.5 * 6.8
    // = 17 px, not less than 2*8 + 1 = 17: kept. With a title, ticks within
    // 1.5 charheight of the top carry no label (20 at row 20). Labels 4 rows
    // above the tick, the title one row above the window. Minor: "2.5" read as
    // 25, divided by 5 into 3.4 px (wider than 2.5 * 199 / 200 and than 3):
    // 4 in each of the 8 intervals.
    {"ordinata on 200 lines", 199, {100, 500, 20, 156, 0, 10, 0, 20}, true, 0, 0, 0, "Y",
     {20, 17.5f, 15, 12.5f, 10, 7.5f, 5, 2.5f, 0}, 32,
     {{"17.5", 107, 33}, {"15", 107, 50}, {"12.5", 107, 67}, {"10", 107, 84}, {"7.5", 107, 101},
      {"5", 107, 118}, {"2.5", 107, 135}, {"0", 107, 152}, {"Y", 107, 19}}},
    // The labels go to the side with more room, to the right on a tie: x = 5
    // is column 300, 200 px each way: right, at 307.2 -> 307.
    {"ordinata in the middle", 479, {100, 500, 50, 350, 0, 10, 0, 1}, true, 5, 0, 0, "Y",
     {0.8f, 0.6f, 0.4f, 0.2f, 0}, 5,
     {{".8", 307, 98}, {".6", 307, 158}, {".4", 307, 218}, {".2", 307, 278}, {"0", 307, 338},
      {"Y", 307, 49}}},
    // x = 5.5 is column 320, more room to the left: labels end 6.2 px left of
    // it, 8 px a character: 320 - 6.2 - 16 = 297.8 -> 298, "0" 305.8 -> 306,
    // the title 320 - 8 - 7.2 = 304.8 -> 305.
    {"ordinata right of the middle", 479, {100, 500, 50, 350, 0, 10, 0, 1}, true, 5.5f, 0, 0,
     "Y", {0.8f, 0.6f, 0.4f, 0.2f, 0}, 5,
     {{".8", 298, 98}, {".6", 298, 158}, {".4", 298, 218}, {".2", 298, 278}, {"0", 306, 338},
      {"Y", 305, 49}}},
    // Beyond the range the axis lies on the nearer edge: x = 20 on column 500.
    {"ordinata clamped to the right", 479, {100, 500, 50, 350, 0, 10, 0, 1}, true, 20, 0, 0, "Y",
     {0.8f, 0.6f, 0.4f, 0.2f, 0}, 5,
     {{".8", 478, 98}, {".6", 478, 158}, {".4", 478, 218}, {".2", 478, 278}, {"0", 486, 338},
      {"Y", 485, 49}}},
    {"ordinata clamped to the left", 479, {100, 500, 50, 350, 0, 10, 0, 1}, true, -3, 0, 0, "",
     {0.8f, 0.6f, 0.4f, 0.2f, 0}, 5,
     {{".8", 107, 98}, {".6", 107, 158}, {".4", 107, 218}, {".2", 107, 278}, {"0", 107, 338}}},
};

TEST_F(axes, workedwindows) {
  for (const workedcase& c : workedcases) {
    SCOPED_TRACE(c.why);
    start(c.w, c.rows);
    if (c.vertical) ordinata(0, c.at, c.step, c.subdivisions, c.title, 15);
    else abcissa(0, c.at, c.step, c.subdivisions, c.title, 15);
    picture p = finish();

    // Every segment is the axis line or a tick of one of the two lengths.
    double h1 = c.rows / 199.0, majorhalf = c.vertical ? 4.8 : 2 * h1,
           minorhalf = c.vertical ? 2.4 : h1;
    std::vector<double> major;
    int minor = 0, lines = 0;
    for (const segment& s : p.segments) {
      bool across = c.vertical ? s.y1 == s.y2 : s.x1 == s.x2;
      double half = (c.vertical ? std::fabs(s.x2 - s.x1) : std::fabs(s.y2 - s.y1)) / 2;
      if (!across) ++lines;
      else if (std::fabs(half - majorhalf) < unit) major.push_back(c.vertical ? s.y1 : s.x1);
      else if (std::fabs(half - minorhalf) < unit) ++minor;
      else ADD_FAILURE() << "a tick of half length " << half;
    }
    EXPECT_EQ(lines, 1);
    expectpositions(major, c.major, c.vertical ? row : column);
    EXPECT_EQ(minor, c.minor);

    // Rows whose labels are 1..9 and a title list the first, middle and last.
    std::vector<placed> got;
    for (const text& t : p.texts) got.push_back({t.s, t.x, t.y});
    if (c.labels.size() == 4 && c.labels[1].s == "5") {
      ASSERT_EQ(got.size(), 10u);
      got = {got[0], got[4], got[8], got[9]};
    }
    ASSERT_EQ(got.size(), c.labels.size());
    for (size_t i = 0; i < got.size(); ++i) {
      EXPECT_EQ(got[i].s, c.labels[i].s) << i;
      EXPECT_EQ(got[i].x, c.labels[i].x) << c.labels[i].s;
      EXPECT_EQ(got[i].y, c.labels[i].y) << c.labels[i].s;
    }
  }
}

// Label texts of single values that carry binary tails, and of plain ones.
TEST(axlabel, texts) {
  const struct {
    float value, precision;
    const char* text;
  } rows[] = {
      // A tail of nines rounds up to the next round number.
      {0.30000012f, 0.01f, ".3"},     {0.9999999f, 0.01f, "1"},
      {99.99999f, 0.1f, "100"},       {-0.6000001f, 0.01f, "-.6"},
      // .2999998: the tail 9998 takes a carry of 2; -99.99998 the same behind the sign.
      {0.2999998f, 0.01f, ".3"},      {-99.99998f, 0.1f, "-100"},
      {2.5f, 0.1f, "2.5"},            {1e7f, 1e5f, "1E+07"},
      {25000000.0f, 1e6f, "2.5E+07"}, {1e-7f, 1e-9f, ".0000001"},
      {0.0002f, 0.00001f, ".0002"},   {0.00001999999f, 1e-7f, "2E-05"},
      // The shorter reading of a repaired text with an exponent.
      {99999990.0f, 450000.0f, "1E8"}, {0.0f, 0.01f, "0"},
      {-1e-17f, 1e-19f, "-1D-17"},    {12999997.0f, 1e6f, "1.3E+07"},
  };
  for (const auto& r : rows) EXPECT_EQ(axlabel(r.value, r.precision), r.text) << "value " << r.value;
}

}  // namespace
