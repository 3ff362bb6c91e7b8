// Windows: the order of region's checks, the clamped rectangle, reopening,
// clearing, the frame and its records, equal scale and the mapping.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "outputfixture.h"
#include "tests/support/readfile.h"

namespace {

// One row holds the state to prepare, the arguments of the call under test and the reason code it
// must fail with. Most rows break several rules at once, so the code shows which check comes
// first.
struct checkcase {
  const char* name;
  int16_t window;
  int16_t options;
  bool recording;  // outmode 2
  bool open;       // window 0 already open
  float xmin, xmax, ymin, ymax;
  int reason;
};

class RegionChecks : public ::testing::TestWithParam<checkcase> {};

TEST_P(RegionChecks, FirstFaultIsReported) {
  const checkcase& c = GetParam();
  librarystate(349);
  if (c.recording) startrecording();
  // This first opening is valid and uses no options, so the call under test is a reopening of
  // window 0 whenever its own window number is 0.
  if (c.open) region(0, 10, 100, 10, 100, 0, 1, 0, 1, 0);
  expectliberror([&] { region(c.window, 10, 100, 10, 100, c.xmin, c.xmax, c.ymin, c.ymax,
                              c.options); },
                 "region", c.reason);
}

// Together the rows fix the order of checks: window number (2), clearing while recording (12),
// reopening (3), x limits (8), y limits (9). For example, window 10 with option 1 during recording
// reports 2, not 12. Options 8 and 16 both permit reopening, but 8 is refused with 3 while
// recording. Option 4 does not rescue reversed x limits when the y limits are reversed too: the
// last row still reports 8.
INSTANTIATE_TEST_SUITE_P(
    Order, RegionChecks,
    ::testing::Values(
        checkcase{"window_10_before_clear_check", 10, 1, true, false, 0, 1, 0, 1, 2},
        checkcase{"window_minus_1", -1, 0, false, false, 1, 0, 1, 0, 2},
        checkcase{"clear_while_recording_closed_window", 0, 1, true, false, 0, 1, 0, 1, 12},
        checkcase{"clear_while_recording_before_reopen", 0, 1 | 8, true, true, 0, 1, 0, 1, 12},
        checkcase{"reopen_without_option", 0, 0, false, true, 0, 1, 0, 1, 3},
        checkcase{"reopen_erasing_while_recording", 0, 8, true, true, 0, 1, 0, 1, 3},
        checkcase{"reopen_before_limits", 0, 2, false, true, 1, 0, 1, 0, 3},
        checkcase{"x_limits_before_y_limits", 0, 16, false, true, 1, 0, 1, 0, 8},
        checkcase{"x_limits_equal", 1, 0, false, false, 3, 3, 0, 1, 8},
        checkcase{"y_limits_equal", 1, 0, false, false, 0, 1, 2, 2, 9},
        checkcase{"equal_scale_keeps_x_reversed", 1, 4, false, false, 10, 0, 1, 0, 8}),
    [](const auto& i) { return std::string(i.param.name); });

// The x limits 1 and 1 are equal, so the call must end the program, yet option 2 has already put
// the whole frame into the picture file. Moving the limit check ahead of the frame would shorten
// the file and fail here.
TEST(Region, LimitFaultComesAfterTheFrameWasRecorded) {
  librarystate(349);
  startrecording();
  std::string path = picturepath();
  keyscriptset("{wait}x");
  programended e = programend([] { region(0, 10, 100, 20, 200, 1, 1, 0, 1, 2); });
  EXPECT_EQ(e.status, 1);
  filecloseall();
  tolm.picchan = 0;
  EXPECT_EQ(readfile(path).size(), 3u + 2 * 13);  // colour, move, draw, move, 3 draws
}

// The corner coordinates may come in either order; the expected rectangle is what the window
// record must hold after ordering and clamping.
struct clampcase {
  int16_t nativemaxy, xa, xb, ya, yb;
  int16_t left, top, right, bottom;
};

class RegionClamp : public ::testing::TestWithParam<clampcase> {};

TEST_P(RegionClamp, Rectangle) {
  const clampcase& c = GetParam();
  librarystate(c.nativemaxy);
  region(3, c.xa, c.xb, c.ya, c.yb, 0, 1, 0, 1, 0);
  const windowrecord& w = windows[3];
  EXPECT_EQ(w.opened, 1);
  EXPECT_EQ(w.left, c.left);
  EXPECT_EQ(w.top, c.top);
  EXPECT_EQ(w.right, c.right);
  EXPECT_EQ(w.bottom, c.bottom);
}

// Coordinates are ordered before they are clamped, and one that is off the screen moves inside the
// edge rather than onto it: -3 becomes 5 and 700 becomes 634, while 0 and 639 stay. In the last
// row 700 and 650 are ordered to 650 and 700; then only the right side is pulled in to 634, so
// left stays 650 and exceeds right.
INSTANTIATE_TEST_SUITE_P(Edges, RegionClamp,
                         ::testing::Values(clampcase{349, 400, 100, 60, 50, 100, 50, 400, 60},
                                           clampcase{349, -3, 700, -1, 999, 5, 5, 634, 332},
                                           clampcase{479, 0, 639, 0, 480, 0, 0, 639, 462},
                                           clampcase{199, 0, 639, 0, 200, 0, 0, 639, 190},
                                           clampcase{349, 700, 650, 0, 349, 650, 0, 634, 349}));

class Screen350 : public ::testing::Test {
 protected:
  void SetUp() override { librarystate(349); }
  int at(int x, int y, int pg = 0) { return screen.pages[pg][y * 640 + x]; }
  // Colour 6 differs from both the cleared background (0) and the frame (1), so a pixel that still
  // reads 6 was not touched.
  void paint(int pg) { std::memset(screen.pages[pg], 6, 640 * 350); }
};

TEST_F(Screen350, ClearAndFrame) {
  paint(0);
  // With both options the frame must survive the clear, so edge pixels read 1 and only the
  // interior reads 0.
  region(0, 100, 200, 50, 150, 0, 1, 0, 1, 1 | 2);
  EXPECT_EQ(at(100, 50), 1);    // frame corner
  EXPECT_EQ(at(150, 150), 1);   // bottom edge
  EXPECT_EQ(at(150, 100), 0);   // cleared inside
  EXPECT_EQ(at(99, 100), 6);    // outside untouched
  EXPECT_EQ(at(201, 100), 6);
}

TEST_F(Screen350, ReopenErasesTheOldRectangleOnlyWithOption8) {
  region(0, 100, 200, 50, 150, 0, 1, 0, 1, 0);
  paint(0);
  region(0, 300, 400, 50, 150, 0, 1, 0, 1, 16);
  EXPECT_EQ(at(150, 100), 6);
  EXPECT_EQ(windows[0].left, 300);
  // What gets erased comes from the stored window record, which now holds 300 to 400 from the
  // second opening. The first rectangle, 100 to 200, therefore keeps its paint.
  region(0, 500, 600, 50, 150, 0, 1, 0, 1, 8);
  EXPECT_EQ(at(350, 100), 0);   // the rectangle of the last opening
  EXPECT_EQ(at(150, 100), 6);
  EXPECT_EQ(at(550, 100), 6);   // the new one is not cleared without option 1
}

TEST_F(Screen350, ProportionalRasterErasesScaledRows) {
  int16_t mode = 3;
  page(mode, 0);
  region(0, 100, 200, 100, 200, 0, 1, 0, 1, 0);
  paint(1);
  region(0, 100, 200, 100, 200, 0, 1, 0, 1, 8);
  // rows 100 * 288 div 349 = 82 .. 200 * 288 div 349 = 165 of page 1
  EXPECT_EQ(at(150, 81, 1), 6);
  EXPECT_EQ(at(150, 82, 1), 0);
  EXPECT_EQ(at(150, 165, 1), 0);
  EXPECT_EQ(at(150, 166, 1), 6);
  EXPECT_EQ(at(150, 120), 0);   // and the screen rectangle
  // Erasing on page 1 must not leave that page active.
  EXPECT_EQ(screen.active, 0);
}

TEST_F(Screen350, RasterClearOfOption1) {
  int16_t mode = 1;
  page(mode, 0);
  paint(1);
  region(0, 100, 200, 100, 200, 0, 1, 0, 1, 1);
  EXPECT_EQ(at(150, 150, 1), 0);
  // Row 201 is just below the bottom edge at 200, so the clear must stop at the rectangle.
  EXPECT_EQ(at(150, 201, 1), 6);
}

// The frame right after the file was opened, with the pen unplaced (nearer the
// left end of the bottom edge) or standing near the right end.
class FrameRecords : public ::testing::Test {
 protected:
  void SetUp() override {
    librarystate(349);
    startrecording();
  }
  int X(int x) { return 50 * x; }
  // Expected rows are rounded to the nearest integer, and by default nearbyint takes exact halves
  // to the even neighbour.
  int Y(int y) { return int(std::nearbyint(double(y) * tolm.fileyscale)); }
  static constexpr int16_t l = 100, t = 50, r = 300, b = 150;
};

// The bottom edge is drawn from left to right and leaves the pen at the right end, so a second
// move back to the left corner is needed before the other three sides.
TEST_F(FrameRecords, PenUnplaced) {
  region(0, l, r, t, b, 0, 1, 0, 1, 2);
  EXPECT_EQ(picturewords(),
            records({colourrec(1), moverec(X(l), Y(b)), drawrec(X(r), Y(b)), moverec(X(l), Y(b)),
                     drawrec(X(l), Y(t)), drawrec(X(r), Y(t)), drawrec(X(r), Y(b))}));
}

// The pen stands at (301, 151), one pixel from the right corner and 201 columns from the left one.
// The bottom edge is therefore drawn from right to left and ends where the left side begins, which
// saves the second move. The colour record is not repeated, since colour 1 is already set.
TEST_F(FrameRecords, PenNearTheRightEnd) {
  pointout(r + 1, b + 1, 1);
  region(0, l, r, t, b, 0, 1, 0, 1, 2);
  EXPECT_EQ(picturewords(),
            records({colourrec(1), moverec(X(r + 1), Y(b + 1)), drawrec(X(r + 1), Y(b + 1)),
                     moverec(X(r), Y(b)), drawrec(X(l), Y(b)), drawrec(X(l), Y(t)),
                     drawrec(X(r), Y(t)), drawrec(X(r), Y(b))}));
}

TEST(EqualScale, WidensXOfAWideRectangle) {
  librarystate(479);
  region(0, 100, 500, 100, 300, 0, 10, 0, 10, 4);
  const windowrecord& w = windows[0];
  // The x range grows from 10 to 10 / 0.50104 = 19.958 about its centre 5, which gives 5 - 9.979 =
  // -4.979 and 5 + 9.979 = 14.979. The y limits stay as passed.
  double k = 480.0 * 200 / (400.0 * 479);  // about 0.501
  EXPECT_NEAR(w.xmax - w.xmin, 10 / k, 1e-4);
  EXPECT_NEAR(w.xmin, -4.979, 1e-3);
  EXPECT_NEAR(w.xmax, 14.979, 1e-3);
  EXPECT_EQ(w.ymin, 0.0f);
  EXPECT_EQ(w.ymax, 10.0f);
  EXPECT_NEAR(w.xscale, -w.yscale * 480.0 / 479, 1e-4);  // one unit equally long
}

// The x limits 10 and 0 would fail the limit check as they stand, but equal scale must leave them
// ascending. Both centres stay at 5, from (10 + 0) / 2 and (4 + 6) / 2.
TEST(EqualScale, WidensYAndOrdersReversedX) {
  librarystate(349);
  region(0, 0, 600, 0, 100, 10, 0, 4, 6, 4);  // xmin > xmax
  const windowrecord& w = windows[0];
  EXPECT_FLOAT_EQ((w.xmin + w.xmax) / 2, 5);
  EXPECT_LT(w.xmin, w.xmax);
  EXPECT_FLOAT_EQ((w.ymin + w.ymax) / 2, 5);
}

// Equal limits are accepted here because option 4 widens them before the limit check; the y range
// of 1 supplies the width.
TEST(EqualScale, EqualXLimitsAreWidenedAboutTheirCentre) {
  librarystate(349);
  region(0, 100, 300, 100, 300, 2, 2, 0, 1, 4);
  EXPECT_LT(windows[0].xmin, 2.0f);
  EXPECT_GT(windows[0].xmax, 2.0f);
}

// A rectangle without width, or without height when x must be widened, has no
// equal scale: the program ends with the run-time report of the division.
struct degenerate {
  const char* name;
  int16_t xa, xb, ya, yb;
  float ymin, ymax;
};
class EqualScaleDivision : public ::testing::TestWithParam<degenerate> {};

TEST_P(EqualScaleDivision, EndsWithDivisionByZero) {
  const degenerate& c = GetParam();
  librarystate(349);
  programended e = programend([&] { region(0, c.xa, c.xb, c.ya, c.yb, 0, 1, c.ymin, c.ymax, 4); });
  EXPECT_EQ(e.status, 2);
  EXPECT_EQ(e.report, "Division by zero");
}

INSTANTIATE_TEST_SUITE_P(Rectangles, EqualScaleDivision,
                         ::testing::Values(degenerate{"no_width", 100, 100, 10, 200, 0, 1},
                                           degenerate{"no_height", 10, 200, 100, 100, 0, 1}),
                         [](const auto& i) { return std::string(i.param.name); });

// With ymin equal to ymax the x range needs no widening, so the zero height is never divided by
// and the ordinary y limit check reports 9.
TEST(EqualScale, NoHeightWithEmptyYRangeIsALimitFault) {
  librarystate(349);
  expectliberror([] { region(0, 10, 200, 100, 100, 0, 1, 1, 1, 4); }, "region", 9);
}

// The x scale is 200 pixels / 2 units = 100, and the offset is 100 + 1 * 100 = 200, the column of
// x = 0. The y scale is negative because rows count downwards: -200 / 4 = -50 with offset 250, so
// y = 4 lands on 250 - 200 = 50, the top edge.
TEST(Mapping, CornersAndCoefficients) {
  librarystate(349);
  region(0, 100, 300, 50, 250, -1, 1, 0, 4, 0);
  const windowrecord& w = windows[0];
  EXPECT_EQ(w.xscale, 100.0f);
  EXPECT_EQ(w.xoff, 200.0f);
  EXPECT_EQ(w.yscale, -50.0f);
  EXPECT_EQ(w.yoff, 250.0f);
  EXPECT_EQ(w.xmin, -1.0f);
  EXPECT_EQ(w.ymax, 4.0f);
}

}  // namespace
