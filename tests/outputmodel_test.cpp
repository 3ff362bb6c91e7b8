// Scripted pictures drawn twice: by the library and by the plain model of
// outputmodel.h. Both must leave the same picture file byte for byte, the same
// quality-raster bits in page 1, and the same screen copy in page 0.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <random>
#include <sstream>

#include "outputfixture.h"
#include "outputmodel.h"

namespace {

struct dice {
  std::mt19937 g;
  explicit dice(uint32_t seed) : g(seed) {}
  int in(int lo, int hi) { return lo + int(g() % uint32_t(hi - lo + 1)); }
  bool chance(int percent) { return in(0, 99) < percent; }
  float real(float lo, float hi) { return float(lo + (double(hi) - lo) * (g() % 1000001) / 1e6); }
};

// A world coordinate for a window's range lo..hi: the limits themselves, points
// inside, just outside and far outside.
float worldpick(dice& d, float lo, float hi) {
  float span = hi - lo;
  switch (d.in(0, 7)) {
    case 0: return lo;
    case 1: return hi;
    case 2: return float(lo + span * 0.5);
    case 3: return d.real(lo - span, hi + span);
    case 4: return d.real(lo - 0.01f * span, lo + 0.01f * span);
    case 5: return d.real(hi - 0.01f * span, hi + 0.01f * span);
    default: return d.real(lo, hi);
  }
}

float limitpick(dice& d) {
  switch (d.in(0, 4)) {
    case 0: return 0;
    case 1: return float(d.in(-20, 20));
    case 2: return d.real(-1, 1);
    default: return d.real(-500, 500);
  }
}

float spanpick(dice& d) {
  switch (d.in(0, 4)) {
    case 0: return 1;
    case 1: return 10;
    case 2: return d.real(0.001f, 0.1f);
    default: return d.real(0.1f, 1000);
  }
}

struct pictureparams {
  int16_t nativemaxy, fontcode, mode;
};

class Scripted : public ::testing::TestWithParam<pictureparams> {
 protected:
  model::picture m;
  std::ostringstream log;

  void startpicture(int16_t mode, int16_t background) {
    log << "page " << mode << " " << background << "\n";
    int16_t md = mode;
    page(md, background);
    m.page(mode, background);
  }

  void regioncall(dice& d) {
    int16_t n = int16_t(d.in(0, 9));
    int16_t opt = int16_t(d.in(0, 31));
    if (tolm.outmode == 2) opt &= ~1;
    if (m.w[n].opened && !(opt & 16)) opt |= tolm.outmode == 2 ? 16 : 8;
    int16_t maxy = tolm.maxy;
    int16_t xa, xb, ya, yb;
    auto lo = [](int a, int b) { return std::min(a, b) < 0 ? 5 : std::min(a, b); };
    int hix = 0, hiy = 0;
    do {
      xa = int16_t(d.in(-15, 660)), xb = int16_t(d.in(-15, 660));
      hix = std::max(xa, xb) > 639 ? 634 : std::max(xa, xb);
    } while (lo(xa, xb) > 620 || hix - lo(xa, xb) < 3);
    do {
      ya = int16_t(d.in(-15, maxy + 15)), yb = int16_t(d.in(-15, maxy + 15));
      hiy = std::max(ya, yb) > maxy ? maxy - tolm.charheight - 1 : std::max(ya, yb);
    } while (lo(ya, yb) > maxy - 40 || hiy - lo(ya, yb) < 3);
    float xmin = limitpick(d), xmax = xmin + spanpick(d);
    float ymin = limitpick(d), ymax = ymin + spanpick(d);
    if (opt & 4) {  // equal scale orders and widens: one range may come reversed or empty
      if (d.chance(20))
        std::swap(xmin, xmax);
      else if (d.chance(10))
        xmax = xmin;
      else if (d.chance(20))
        std::swap(ymin, ymax);
      else if (d.chance(10))
        ymax = ymin;
    }
    log << "region " << n << " " << xa << " " << xb << " " << ya << " " << yb << " " << xmin << " "
        << xmax << " " << ymin << " " << ymax << " " << opt << "\n";
    region(n, xa, xb, ya, yb, xmin, xmax, ymin, ymax, opt);
    m.region(n, xa, xb, ya, yb, xmin, xmax, ymin, ymax, opt);
    const windowrecord& a = windows[n];
    const model::win& b = m.w[n];
    ASSERT_EQ(a.left, b.left);
    ASSERT_EQ(a.top, b.top);
    ASSERT_EQ(a.right, b.right);
    ASSERT_EQ(a.bottom, b.bottom);
    float la[8] = {a.xmin, a.xmax, a.ymin, a.ymax, a.xoff, a.xscale, a.yoff, a.yscale};
    float lb[8] = {b.xmin, b.xmax, b.ymin, b.ymax, b.xoff, b.xscale, b.yoff, b.yscale};
    for (int i = 0; i < 8; ++i) ASSERT_EQ(la[i], lb[i]) << "field " << i << "\n" << log.str();
  }

  int16_t openwindow(dice& d) {
    std::vector<int16_t> open;
    for (int16_t n = 0; n < 10; ++n)
      if (m.w[n].opened) open.push_back(n);
    return open.empty() ? -1 : open[d.in(0, int(open.size()) - 1)];
  }

  int16_t colourpick(dice& d) { return int16_t(d.chance(80) ? d.in(0, 15) : d.in(-3, 40)); }

  void lncall(dice& d, int16_t n) {
    const model::win& r = m.w[n];
    float x1 = worldpick(d, r.xmin, r.xmax), y1 = worldpick(d, r.ymin, r.ymax);
    float x2 = worldpick(d, r.xmin, r.xmax), y2 = worldpick(d, r.ymin, r.ymax);
    if (d.chance(15)) x2 = x1;
    if (d.chance(15)) y2 = y1;
    int16_t c = colourpick(d);
    log << "ln " << n << " " << x1 << " " << y1 << " " << x2 << " " << y2 << " " << c << "\n";
    ln(n, x1, y1, x2, y2, c);
    m.ln(n, x1, y1, x2, y2, c);
  }

  void lineocall(dice& d, int16_t n) {
    const model::win& r = m.w[n];
    float xs[9], ys[9];
    for (int k = 0; k < 9; ++k) xs[k] = worldpick(d, r.xmin, r.xmax), ys[k] = worldpick(d, r.ymin, r.ymax);
    int16_t first = int16_t(d.in(0, 8)), last = int16_t(d.in(0, 8));
    if (d.chance(30))
      first = int16_t(-first);
    else if (d.chance(20))
      last = int16_t(-last);
    int16_t c = colourpick(d);
    log << "lineo " << n << " " << first << " " << last << " " << c << ":";
    for (int k = 0; k < 9; ++k) log << " " << xs[k] << "," << ys[k];
    log << "\n";
    int16_t f1 = first, l1 = last, f2 = first, l2 = last;
    lineo(n, f1, l1, xs, ys, c);
    m.lineo(n, f2, l2, xs, ys, c);
    EXPECT_EQ(f1, f2);
    EXPECT_EQ(l1, l2);
  }

  void psetmatcall(dice& d, int16_t n) {
    const model::win& r = m.w[n];
    float x = worldpick(d, r.xmin, r.xmax), y = worldpick(d, r.ymin, r.ymax);
    int16_t c = colourpick(d);
    log << "psetmat " << n << " " << x << " " << y << " " << c << "\n";
    psetmat(n, x, y, c);
    m.psetmat(n, x, y, c);
    int16_t px = 0, py = 0;
    matpic(n, x, y, px, py);
    auto [qx, qy] = m.matpic(n, x, y);
    EXPECT_EQ(px, qx) << log.str();
    EXPECT_EQ(py, qy) << log.str();
  }

  void symbolcall(dice& d) {
    std::string text;
    int len = d.in(0, 6);
    for (int i = 0; i < len; ++i) text += char(d.chance(20) ? ' ' : d.in(0, 255));
    int16_t x = int16_t(d.chance(15) ? d.in(-24, 0) : d.chance(15) ? d.in(590, 640) : d.in(0, 600));
    int16_t maxy = tolm.maxy, ch = tolm.charheight;
    int16_t y = int16_t(d.chance(20) ? d.in(maxy - ch - 1, maxy + 2) : d.chance(5) ? -1 : d.in(0, maxy - ch));
    int16_t op = int16_t(d.in(0, 4)), c = int16_t(d.in(0, 15));
    log << "symbol " << len << " " << x << " " << y << " " << op << " " << c << "\n";
    symbol(text, x, y, op, c);
    m.symbol(text, x, y, op, c);
  }

  void step(dice& d) {
    int16_t n = openwindow(d);
    int k = d.in(0, 9);
    if (n < 0 || k == 0) return regioncall(d);
    if (k <= 3) return lncall(d, n);
    if (k <= 5) return lineocall(d, n);
    if (k <= 7) return psetmatcall(d, n);
    symbolcall(d);
  }

  void run(uint32_t seed) {
    const pictureparams& p = GetParam();
    dice d(seed);
    log.str("");
    log << "seed " << seed << "\n";
    librarystate(p.nativemaxy);
    tolm.fontcode = p.fontcode;
    std::remove(picturepath().c_str());
    m = model::picture{};
    m.nativemaxy = m.maxy = p.nativemaxy;
    m.charheight = tolm.charheight;
    m.fontcode = p.fontcode;
    int16_t bg = int16_t(d.in(0, 63));
    startpicture(p.mode, bg);
    int steps = d.in(10, 40);
    for (int i = 0; i < steps; ++i) {
      if (i == steps / 2 && d.chance(25)) {
        static const int16_t modes[5] = {0, 8, 1, 2, 3};
        startpicture(modes[d.in(0, 4)], bg);
      }
      step(d);
      if (::testing::Test::HasFatalFailure()) return;
    }
    compare();
  }

  void compare() {
    std::string bytes = picturebytes();
    if (m.fileopened) {
      ASSERT_EQ(bytes.size(), m.file.size()) << log.str();
      for (std::size_t i = 0; i < bytes.size(); ++i)
        ASSERT_EQ(uint8_t(bytes[i]), uint8_t(m.file[i])) << "byte " << i << "\n" << log.str();
    } else {
      EXPECT_TRUE(bytes.empty()) << log.str();
    }
    int mode = screen.mode, rows = screen.lastrow + 1;
    if (mode == 9) {
      for (int i = 0; i < 640 * 350; ++i)
        ASSERT_EQ(int(screen.pages[1][i]), int(m.raster[i]))
            << "page 1 pixel (" << i % 640 << ", " << i / 640 << ")\n" << log.str();
    }
    std::vector<uint8_t> shown(screen.pages[0], screen.pages[0] + 640 * rows);
    for (auto& op : m.screenops) op();
    ASSERT_EQ(screen.mode, mode);
    for (int i = 0; i < 640 * rows; ++i)
      ASSERT_EQ(int(shown[i]), int(screen.pages[0][i]))
          << "page 0 pixel (" << i % 640 << ", " << i / 640 << ")\n" << log.str();
  }
};

TEST_P(Scripted, PictureFileRasterAndScreenAgreeWithTheModel) {
  for (uint32_t seed = 1; seed <= 40; ++seed) {
    run(seed * 7919 + uint32_t(GetParam().mode) * 131 + uint32_t(GetParam().nativemaxy));
    if (HasFailure()) return;
  }
}

std::vector<pictureparams> allpictures() {
  std::vector<pictureparams> v;
  for (int16_t mode : {0, 8, 1, 2, 3}) {
    v.push_back({199, 0, mode});
    for (int16_t f : {1, 2}) {
      v.push_back({349, f, mode});
      v.push_back({479, f, mode});
    }
  }
  return v;
}

INSTANTIATE_TEST_SUITE_P(Pictures, Scripted, ::testing::ValuesIn(allpictures()),
                         [](const ::testing::TestParamInfo<pictureparams>& i) {
                           return "rows" + std::to_string(i.param.nativemaxy + 1) + "font" +
                                  std::to_string(i.param.fontcode) + "mode" +
                                  std::to_string(i.param.mode);
                         });

// Chosen segments and points straight into the output stage, where rounding
// decides: halves of file units, the clamps, one-dot segments, the rows of the
// proportional layout, clearing with colour 0.
struct outputcase {
  const char* name;
  int16_t mode;                       // page mode: 8 file, 1..3 raster
  std::vector<std::vector<float>> ops; // {x, y, colour} a point, {x1, y1, x2, y2, colour} a segment
};

class Directed : public ::testing::TestWithParam<outputcase> {};

TEST_P(Directed, OutputStageAgreesWithTheModel) {
  const outputcase& c = GetParam();
  librarystate(349);
  model::picture m;
  int16_t mode = c.mode;
  page(mode, 0);
  m.page(c.mode, 0);
  for (const auto& o : c.ops) {
    if (o.size() == 3) {
      pointout(o[0], o[1], int16_t(o[2]));
      m.pointout(o[0], o[1], int16_t(o[2]));
    } else {
      segout(o[0], o[1], o[2], o[3], int16_t(o[4]));
      m.segout(o[0], o[1], o[2], o[3], int16_t(o[4]));
    }
  }
  std::string bytes = picturebytes();
  if (c.mode == 8) {
    EXPECT_EQ(bytes, m.file);
  }
  for (int i = 0; i < 640 * 350; ++i)
    ASSERT_EQ(int(screen.pages[1][i]), int(m.raster[i]))
        << "page 1 pixel (" << i % 640 << ", " << i / 640 << ")";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Directed,
    ::testing::Values(
        outputcase{"FileHalvesGoToEven", 8, {{10.01f, 0, 10.03f, 0, 3}, {10.05f, 0.5f, 3}}},
        outputcase{"FileClamps", 8, {{-0.4f, -0.2f, 639.995f, 349.9f, 15}, {639.99f, 0, 2}}},
        outputcase{"FileColourMinusOneBeforeAnyColourRecord", 8, {{1, 1, 5, 5, -1}, {5, 5, 9, 1, 0}}},
        outputcase{"PenNearerToTheSecondEnd", 8, {{50, 50, 3}, {10, 10, 50.01f, 50.01f, 3}}},
        outputcase{"MediumOneDotSegment", 1, {{10.1f, 10.1f, 10.2f, 10.2f, 7}}},
        outputcase{"MediumClearAfterSet", 1, {{0, 0, 100, 40, 9}, {0, 0, 100, 40, 0}}},
        outputcase{"SmallSteepAndFlat", 2, {{3.5f, 1.5f, 4.2f, 40.7f, 1}, {600.5f, 300.25f, 20.75f, 290.5f, 4}}},
        outputcase{"ProportionalLastRows", 3, {{0, 348.9f, 639, 349, 5}, {320, 349, 2}, {5, 0, 5, 349, 1}}},
        outputcase{"ProportionalPointRowDiffersFromSegmentRow", 3, {{100, 121, 6}, {101, 121, 101, 121, 6}}}),
    [](const ::testing::TestParamInfo<outputcase>& i) { return std::string(i.param.name); });

// Distances of the pen are compared as singles: 5001^2 and 5000^2 + 100^2 differ
// by one but are the same single, and on a tie the segment keeps its direction.
TEST(PenDistance, SinglesThatTieKeepTheGivenOrder) {
  librarystate(349);
  startrecording();
  float y = 100 / tolm.fileyscale;
  ASSERT_EQ(std::lrint(double(y) * tolm.fileyscale), 100);
  pointout(0, 0, 1);
  segout(100.02f, 0, 100, y, 1);
  EXPECT_EQ(picturewords(), records({colourrec(1), moverec(0, 0), drawrec(0, 0), moverec(5001, 0),
                                     drawrec(5000, 100)}));
}

}  // namespace
