// Lines in world coordinates: clipping as the library does it (y first, then
// x, in single precision), polylines, point mode and the window checks of the
// drawing operations.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <utility>

#include "outputfixture.h"

namespace {

// Window 0 shows world 0..10 x 0..10 on pixels 0..100 x 0..100: pixel (10x, 100 - 10y).
class World : public ::testing::Test {
 protected:
  void SetUp() override {
    librarystate(349);
    startrecording();
    region(0, 0, 100, 0, 100, 0, 10, 0, 10, 0);
  }
  // The file point of world (x, y).
  static std::pair<int, int> filepoint(float x, float y) {
    return {int(std::nearbyint(50.0 * (10.0 * x))),
            int(std::nearbyint(tolm.fileyscale * (100.0 - 10.0 * y)))};
  }
};

struct clipcase {
  const char* name;
  float x1, y1, x2, y2;
  bool drawn;
  float cx1 = 0, cy1 = 0, cx2 = 0, cy2 = 0;  // the clipped segment, either direction
};

class Clip : public World, public ::testing::WithParamInterface<clipcase> {};

TEST_P(Clip, Segment) {
  const clipcase& c = GetParam();
  ln(0, c.x1, c.y1, c.x2, c.y2, 3);
  std::vector<int> w = picturewords();
  if (!c.drawn) {
    EXPECT_TRUE(w.empty()) << "not even a colour record";
    return;
  }
  ASSERT_EQ(w.size(), 5u);
  EXPECT_EQ(w[0], 32004);
  std::set<std::pair<int, int>> got{{-w[1] - 1, w[2] - 1}, {w[3] - 1, w[4] - 1}};
  std::set<std::pair<int, int>> want{filepoint(c.cx1, c.cy1), filepoint(c.cx2, c.cy2)};
  EXPECT_EQ(got, want);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Clip,
    ::testing::Values(
        clipcase{"inside", 1, 1, 9, 9, true, 1, 1, 9, 9},
        clipcase{"both_above", 1, 11, 9, 12, false},
        clipcase{"along_the_top_edge", 2, 10, 8, 10, true, 2, 10, 8, 10},
        clipcase{"up_to_ymin_from_below", 5, -5, 5, 0, false},
        clipcase{"down_to_ymax_from_above", 5, 15, 5, 10, false},
        clipcase{"touching_xmax_from_outside", 12, 5, 10, 5, false},
        clipcase{"across_in_x", -1, 5, 11, 5, true, 0, 5, 10, 5},
        clipcase{"across_in_y_reversed", 4, 12, 4, -2, true, 4, 0, 4, 10},
        clipcase{"corner_y_then_x", -2, 6, 6, 14, true, 0, 8, 2, 10},
        clipcase{"through_the_corner_point", -5, 5, 5, 15, false},
        clipcase{"diagonal_through_all", -5, -5, 15, 15, true, 0, 0, 10, 10},
        // Cut off unevenly: the new end lies on the segment, nearer the end kept.
        clipcase{"in_from_the_left_sloped", -2, 0, 8, 10, true, 0, 2, 8, 10},
        clipcase{"out_at_the_right_sloped", 2, 0, 12, 5, true, 2, 0, 10, 4},
        clipcase{"in_from_below_sloped", 0, -2, 10, 8, true, 2, 0, 10, 8}),
    [](const auto& i) { return std::string(i.param.name); });

// The pen starts at (-1, -1), the top-left corner of the file: these polylines
// run from the top left downwards, so every segment starts at the pen.
TEST_F(World, DroppedSegmentLeavesAMoveRecordForTheNext) {
  float xs[] = {1, 1, 5, 5};
  float ys[] = {9, 12, 12, 5};  // 0-1 leaves at the top, 1-2 is wholly above, 2-3 comes back
  int16_t first = 0, last = 3;
  lineo(0, first, last, xs, ys, 5);
  auto a = filepoint(1, 10), b = filepoint(1, 9), c = filepoint(5, 10), d = filepoint(5, 5);
  EXPECT_EQ(picturewords(), records({colourrec(5), moverec(a.first, a.second),
                                     drawrec(b.first, b.second), moverec(c.first, c.second),
                                     drawrec(d.first, d.second)}));
}

TEST_F(World, EmptyIndexRangesDrawNothing) {
  float xs[] = {1, 2, 3, 4}, ys[] = {1, 2, 3, 4};
  int16_t ranges[][2] = {{0, 0}, {3, 2}, {-2, 2}, {2, -2}};
  for (auto& r : ranges) lineo(0, r[0], r[1], xs, ys, 1);
  EXPECT_TRUE(picturewords().empty());
}

TEST_F(World, PointModeWritesBackTheAbsoluteIndices) {
  float xs[] = {1, 1, 2, 10, 3, 4}, ys[] = {1, 1, 2, 5, 0, 4};  // 3 and 4 lie on the limits
  int16_t first = -2, last = 5;
  lineo(0, first, last, xs, ys, 1);
  EXPECT_EQ(first, 2);
  EXPECT_EQ(last, 5);
  auto a = filepoint(2, 2), b = filepoint(4, 4);
  EXPECT_EQ(picturewords(), records({colourrec(1), moverec(a.first, a.second),
                                     drawrec(a.first, a.second), moverec(b.first, b.second),
                                     drawrec(b.first, b.second)}));
}

TEST_F(World, PointModeWithNegativeLast) {
  float xs[] = {1, 2, 3, 4, 5}, ys[] = {1, 2, 3, 4, 5};
  int16_t first = 0, last = -4;
  lineo(0, first, last, xs, ys, 1);
  EXPECT_EQ(first, 0);
  EXPECT_EQ(last, 4);
  EXPECT_EQ(picturewords().size(), 1u + 5 * 4);  // five points, each a move and a draw
}

TEST_F(World, PolylineOfThreeSegmentsSharesItsPoints) {
  float xs[] = {1, 2, 3, 4}, ys[] = {9, 8, 9, 8};
  int16_t first = 0, last = 3;
  lineo(0, first, last, xs, ys, 2);
  EXPECT_EQ(picturewords().size(), 1u + 2 + 3 * 2);  // colour, one move, three draws
}

// Colour normalisation: AND 15 above 199 rows, the sign on a 200-row screen.
// Colour -1 equals the pen colour of a freshly opened file, so it gets no
// colour record at all.
struct colourcase {
  int16_t nativemaxy, colour;
  int firstword;  // the colour record, or the move record when there is none
};
class LineColour : public ::testing::TestWithParam<colourcase> {};

TEST_P(LineColour, Normalised) {
  const colourcase& c = GetParam();
  librarystate(c.nativemaxy);
  startrecording();
  region(0, 0, 100, 0, 100, 0, 10, 0, 10, 0);
  ln(0, 1, 9, 2, 8, c.colour);
  EXPECT_EQ(picturewords()[0], c.firstword);
}

INSTANTIATE_TEST_SUITE_P(Colours, LineColour,
                         ::testing::Values(colourcase{349, 18, 32003}, colourcase{479, -1, 32016},
                                           colourcase{199, -5, -(500 + 1)},
                                           colourcase{199, 7, 32002}, colourcase{199, 0, 32001}));

// Every drawing operation in world coordinates refuses a window number outside
// 0..9 (reason 2) before a window that is not open (reason 7).
struct windowcase {
  const char* name;
  int16_t window;
  int reason;
};
class WindowChecks : public ::testing::TestWithParam<windowcase> {};

TEST_P(WindowChecks, EveryOperation) {
  const windowcase& c = GetParam();
  float xs[] = {0, 1}, ys[] = {0, 1};
  int16_t px, py;
  std::vector<std::pair<std::string, std::function<void()>>> ops = {
      {"ln", [&] { ln(c.window, 0, 0, 1, 1, 1); }},
      {"lineo", [&] { int16_t f = 0, l = 1; lineo(c.window, f, l, xs, ys, 1); }},
      {"matpic", [&] { matpic(c.window, 0, 0, px, py); }},
      {"psetmat", [&] { psetmat(c.window, 0, 0, 1); }}};
  for (auto& [name, op] : ops) {
    librarystate(349);
    region(5, 0, 100, 0, 100, 0, 1, 0, 1, 0);
    SCOPED_TRACE(name);
    expectliberror(op, name, c.reason);
  }
}

INSTANTIATE_TEST_SUITE_P(Windows, WindowChecks,
                         ::testing::Values(windowcase{"minus_1", -1, 2}, windowcase{"ten", 10, 2},
                                           windowcase{"closed", 4, 7}),
                         [](const auto& i) { return std::string(i.param.name); });

TEST(WindowChecks, PageClosesEveryWindow) {
  librarystate(349);
  region(5, 0, 100, 0, 100, 0, 1, 0, 1, 0);
  int16_t mode = 0;
  page(mode, 0);
  expectliberror([] { ln(5, 0, 0, 1, 1, 1); }, "ln", 7);
}

}  // namespace
