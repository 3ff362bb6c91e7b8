// Single world points: matpic's truncated pixels and psetmat's rectangle test.
#include <gtest/gtest.h>

#include "outputfixture.h"

namespace {

// Window 0: world 0..100 x 0..100 on pixels 0..100 x 0..100, pixel (x, 100 - y).
class Points : public ::testing::Test {
 protected:
  void SetUp() override {
    librarystate(349);
    region(0, 0, 100, 0, 100, 0, 100, 0, 100, 0);
  }
};

struct matpiccase {
  float x, y;
  int16_t px, py;
};
class Matpic : public Points, public ::testing::WithParamInterface<matpiccase> {};

TEST_P(Matpic, TruncatesTowardsZero) {
  const matpiccase& c = GetParam();
  int16_t px = 99, py = 99;
  matpic(0, c.x, c.y, px, py);
  EXPECT_EQ(px, c.px);
  EXPECT_EQ(py, c.py);
}

INSTANTIATE_TEST_SUITE_P(Cases, Matpic,
                         ::testing::Values(matpiccase{0, 100, 0, 0},       // (xmin, ymax): left, top
                                           matpiccase{100, 0, 100, 100},   // (xmax, ymin): right, bottom
                                           matpiccase{-0.7f, 100.7f, 0, 0},
                                           matpiccase{12.9f, 87.5f, 12, 12},
                                           matpiccase{-2000, -3000, -2000, 3100}));

TEST_F(Points, MatpicOutsideTheIntegerRangeIsAnOverflow) {
  int16_t px, py;
  programended e = programend([&] { matpic(0, 1e6f, 0, px, py); });
  EXPECT_EQ(e.status, 2);
  EXPECT_EQ(e.report, "Overflow");
}

struct psetcase {
  const char* name;
  float x, y;
  bool plotted;
};
class Psetmat : public Points, public ::testing::WithParamInterface<psetcase> {};

TEST_P(Psetmat, EdgesCountAsInside) {
  const psetcase& c = GetParam();
  startrecording();
  region(0, 0, 100, 0, 100, 0, 100, 0, 100, 0);
  psetmat(0, c.x, c.y, 4);
  std::vector<int> w = picturewords();
  if (c.plotted)
    EXPECT_EQ(w.size(), 5u);
  else
    EXPECT_TRUE(w.empty()) << "not even a colour record";
}

INSTANTIATE_TEST_SUITE_P(Cases, Psetmat,
                         ::testing::Values(psetcase{"left_column", 0, 50, true},
                                           psetcase{"bottom_row", 50, 0, true},
                                           psetcase{"corner", 100, 100, true},
                                           psetcase{"left_outside", -0.01f, 50, false},
                                           psetcase{"below", 50, -0.01f, false}),
                         [](const auto& i) { return std::string(i.param.name); });

struct psetcolour {
  int16_t nativemaxy, colour;
  int attribute;  // on the screen
};
class PsetmatColour : public ::testing::TestWithParam<psetcolour> {};

TEST_P(PsetmatColour, Normalised) {
  const psetcolour& c = GetParam();
  librarystate(c.nativemaxy);
  region(0, 0, 100, 0, 100, 0, 100, 0, 100, 0);
  psetmat(0, 50, 50, c.colour);
  EXPECT_EQ(screen.pages[0][50 * 640 + 50], c.attribute);
}

INSTANTIATE_TEST_SUITE_P(Colours, PsetmatColour,
                         ::testing::Values(psetcolour{349, 18, 2}, psetcolour{199, -5, 1},
                                           psetcolour{199, 7, 1}, psetcolour{479, 0, 0}));

}  // namespace

namespace {

// World x 0..3 on columns 100..500: xscale and xoff are singles just off 400/3
// and 100, and x = 1.935 maps to 357.99999 when worked out in double. A mapped
// point is rounded once into a single (358), on the screen and in matpic,
// which truncates the single.
TEST(Mapping, RoundedOnceIntoASingle) {
  librarystate(349);
  region(1, 100, 500, 50, 300, 0, 3, 0, 1, 0);
  psetmat(1, 1.935f, 0.5f, 9);
  EXPECT_EQ(pixget(358, 175), 9);
  EXPECT_EQ(pixget(357, 175), 0);
  ln(1, 1.935f, 0.2f, 1.935f, 0.8f, 12);
  EXPECT_EQ(pixget(358, 200), 12);
  EXPECT_EQ(pixget(357, 200), 0);
  int16_t px = 0, py = 0;
  matpic(1, 1.935f, 0.5f, px, py);
  EXPECT_EQ(px, 358);
  EXPECT_EQ(py, 175);
}

// A window of the EGA screen on columns 552..636 and rows 347..305 whose limits
// map to values just below the bottom row and the top row in double, and to
// exactly 347 and 305 in single: matpic gives the edge rows, as it gives the
// far column.
TEST(Mapping, MatpicTruncatesTheSingle) {
  librarystate(349);
  const float xmin = -0x1.728b26p-11f, xmax = 0x1.e86816p-6f;
  const float ymin = 0x1.f56244p-8f, ymax = 0x1.bf0888p-5f;
  region(2, 552, 636, 347, 305, xmin, xmax, ymin, ymax, 0);
  struct corner {
    float x, y;
    int16_t px, py;
  };
  for (const corner& c : {corner{0x1.bd6722p-6f, ymin, 628, 347}, corner{xmin, ymax, 552, 305}}) {
    int16_t px = 0, py = 0;
    matpic(2, c.x, c.y, px, py);
    EXPECT_EQ(px, c.px) << c.x;
    EXPECT_EQ(py, c.py) << c.y;
  }
}

}  // namespace
