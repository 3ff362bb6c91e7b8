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

}  // namespace
