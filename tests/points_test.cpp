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
// point is rounded once into a single (358); matpic truncates the value as
// computed (357).
TEST(Mapping, RoundedOnceIntoASingleTruncatedAsComputed) {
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
  EXPECT_EQ(px, 357);
  EXPECT_EQ(py, 175);
}

}  // namespace
