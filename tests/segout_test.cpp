// The output stage: screen copy, picture-file records with the pen-travel
// rules, and the dots of the quality raster.
#include <gtest/gtest.h>

#include <cmath>

#include "outputfixture.h"

namespace {

struct seg {
  float x1, y1, x2, y2;
};

class Recording : public ::testing::Test {
 protected:
  void SetUp() override {
    librarystate(349);
    startrecording();
  }
  int Y(float y) { return int(std::nearbyint(double(y) * tolm.fileyscale)); }
};

TEST_F(Recording, HeaderAndScaleOfA350RowFile) {
  std::string b = picturebytes();
  ASSERT_EQ(b.size(), 3u);
  EXPECT_EQ(uint8_t(b[0]), 0x5D);
  EXPECT_EQ(uint8_t(b[1]), 0x01);
  EXPECT_EQ(uint8_t(b[2]), 2);
  EXPECT_FLOAT_EQ(tolm.fileyscale, 23950.0f / 349);
}

TEST_F(Recording, SegmentsSharingAnEndNeedNoMoveRecord) {
  segout(0, 0, 10, 0, 7);
  segout(10, 0, 10, 10, 7);
  EXPECT_EQ(picturewords(),
            records({colourrec(7), moverec(0, 0), drawrec(500, 0), drawrec(500, Y(10))}));
}

// Which end a segment starts at, and whether it needs a move record, depends
// on where the pen stands.
struct pencase {
  const char* name;
  float penx, peny;  // a point recorded first leaves the pen there
  seg segment;     // the segment under test
  std::vector<std::vector<int>> expected;  // its records (after those of before)
};

class PenTravel : public Recording, public ::testing::WithParamInterface<pencase> {};

TEST_P(PenTravel, Records) {
  const pencase& c = GetParam();
  pointout(c.penx, c.peny, 1);  // colour, move, draw
  segout(c.segment.x1, c.segment.y1, c.segment.x2, c.segment.y2, 1);
  std::vector<int> all = picturewords();
  ASSERT_GE(all.size(), 5u);
  std::vector<int> tail(all.begin() + 5, all.end());
  std::vector<int> want;
  for (const auto& r : c.expected) want.insert(want.end(), r.begin(), r.end());
  EXPECT_EQ(tail, want);
}

INSTANTIATE_TEST_SUITE_P(
    Segments, PenTravel,
    ::testing::Values(
        // Given backwards with the pen at its far end: swapped, no move.
        pencase{"backwards", 0, 0, {10, 10, 0, 0}, {drawrec(500, 686)}},
        // The pen is nearer the second end, but not on it: swapped, with a move.
        pencase{"nearer_second", 12, 12, {0, 0, 10, 10},
                {moverec(500, 686), drawrec(0, 0)}},
        // Nearer the first end: the given order with a move.
        pencase{"nearer_first", 2, 2, {0, 0, 10, 10},
                {moverec(0, 0), drawrec(500, 686)}},
        // Equally far from both ends: the given order stays.
        pencase{"tie", 5, 20, {0, 5, 10, 5}, {moverec(0, 343), drawrec(500, 343)}}),
    [](const auto& i) { return std::string(i.param.name); });

TEST_F(Recording, ColourRecordOnlyWhenTheColourChanges) {
  segout(0, 0, 1, 0, 3);
  segout(1, 0, 2, 0, 3);
  segout(2, 0, 3, 0, 4);
  EXPECT_EQ(picturewords(), records({colourrec(3), moverec(0, 0), drawrec(50, 0), drawrec(100, 0),
                                     colourrec(4), drawrec(150, 0)}));
}

// A new file's pen colour is -1 (the current foreground): colour -1 needs no
// record before another colour has come, and has its own after one; 0 is a
// colour like the others.
TEST_F(Recording, ColourMinusOneIsTheNewPensColour) {
  segout(0, 0, 1, 0, -1);
  segout(1, 0, 2, 0, 0);
  segout(2, 0, 3, 0, -1);
  EXPECT_EQ(picturewords(), records({moverec(0, 0), drawrec(50, 0), colourrec(0), drawrec(100, 0),
                                     colourrec(-1), drawrec(150, 0)}));
}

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

// File points are rounded halves-to-even and clamped into 0..31999 x 0..23999.
struct clampcase {
  const char* name;
  float x, y;
  int X, Y;
};
class FilePoint : public Recording, public ::testing::WithParamInterface<clampcase> {};

TEST_P(FilePoint, RoundedAndClamped) {
  const clampcase& c = GetParam();
  pointout(c.x, c.y, 1);
  EXPECT_EQ(picturewords(), records({colourrec(1), moverec(c.X, c.Y), drawrec(c.X, c.Y)}));
}

INSTANTIATE_TEST_SUITE_P(Points, FilePoint,
                         ::testing::Values(clampcase{"below_zero", -0.4f, 0, 0, 0},
                                           clampcase{"beyond_right", 639.995f, 0, 31999, 0},
                                           clampcase{"nearest", 10.9f, 0, 545, 0},
                                           clampcase{"half_to_even_down", 0.25f, 0, 12, 0},
                                           clampcase{"half_to_even_up", 0.75f, 0, 38, 0},
                                           clampcase{"beyond_int16", 5000, -3, 31999, 0},
                                           clampcase{"last_row", 0, 349, 0, 23950},
                                           clampcase{"below_bottom", 0, 400, 0, 23999},
                                           clampcase{"far_above", 0, -1e6f, 0, 0}),
                         [](const auto& i) { return std::string(i.param.name); });

TEST_F(Recording, PointWhereThePenStandsIsOneDrawRecord) {
  segout(0, 0, 10, 0, 2);
  pointout(10, 0, 2);
  pointout(10.1f, 0, 2);  // file point 505: elsewhere
  EXPECT_EQ(picturewords(), records({colourrec(2), moverec(0, 0), drawrec(500, 0), drawrec(500, 0),
                                     moverec(505, 0), drawrec(505, 0)}));
}

TEST_F(Recording, ScreenCopyTruncates) {
  segout(10.9f, 20.9f, 12.9f, 20.9f, 5);
  pointout(30.99f, 40.99f, 6);
  EXPECT_EQ(screen.pages[0][20 * 640 + 10], 5);
  EXPECT_EQ(screen.pages[0][20 * 640 + 12], 5);
  EXPECT_EQ(screen.pages[0][20 * 640 + 13], 0);
  EXPECT_EQ(screen.pages[0][40 * 640 + 30], 6);
  EXPECT_EQ(picturewords()[1], -546);  // the file keeps nearest(50 x) = 545
}

TEST(ScreenOnly, NothingBeyondTheScreen) {
  librarystate(479);
  tolm.picchan = 0;
  segout(0, 0, 639, 0, 9);
  for (int x = 0; x < 640; ++x) ASSERT_EQ(screen.pages[0][x], 9);
  EXPECT_EQ(tolm.pencolour, -1);
  EXPECT_EQ(tolm.penx, -1);
}

// --- quality raster ------------------------------------------------------------

class Raster : public ::testing::Test {
 protected:
  void start(int16_t mode) {
    librarystate(349);
    page(mode, 0);
  }
  int dots(int x, int y) { return screen.pages[1][y * 640 + x]; }
  int count() {
    int n = 0;
    for (int i = 0; i < 640 * 350; ++i) n += screen.pages[1][i] != 0;
    return n;
  }
};

TEST_F(Raster, Medium_VerticalSegmentOverTwoRows) {
  start(1);
  segout(5, 10, 5, 11, 4);  // dots 30..33
  EXPECT_EQ(dots(5, 10), 1 | 2 | 4);
  EXPECT_EQ(dots(5, 11), 1);
  EXPECT_EQ(count(), 2);
  EXPECT_EQ(screen.pages[0][10 * 640 + 5], 4);  // the screen copy
  EXPECT_EQ(screen.active, 0);
  EXPECT_EQ(screen.visible, 0);
}

TEST_F(Raster, Small_SingleDotSegmentSetsOneBit) {
  start(2);
  segout(3.2f, 4.6f, 3.3f, 4.7f, 4);  // dot (6, 9) at both ends
  EXPECT_EQ(dots(3, 4), 2);           // bit 2 (6 mod 2) + 9 mod 2
  EXPECT_EQ(count(), 1);
}

TEST_F(Raster, Small_DotsOfAHorizontalSegment) {
  start(2);
  segout(1, 1, 2, 1, 1);  // dots (2,2)..(4,2)
  EXPECT_EQ(dots(1, 1), 1 | 4);
  EXPECT_EQ(dots(2, 1), 1);
  EXPECT_EQ(count(), 2);
}

TEST_F(Raster, Proportional_DotsAreDoubledDownwards) {
  start(3);
  segout(5, 12, 7, 12, 2);  // row FIX(12 * 864/349) = 29: bit 4 of row 9, and dot 30
  for (int x = 5; x <= 7; ++x) {
    EXPECT_EQ(dots(x, 9), 4);
    EXPECT_EQ(dots(x, 10), 1);
  }
  EXPECT_EQ(count(), 6);
}

TEST_F(Raster, Proportional_PointRow) {
  start(3);
  pointout(8, 349, 1);  // FIX(349 / 349 * 864) = 864, and 865
  EXPECT_EQ(dots(8, 288), 1 | 2);
  EXPECT_EQ(count(), 1);
}

// The factor 864 / maxy is a single: at row 43.625 it gives dot 107.99999...,
// so dot row 107 (row 35, bit 2) and its double 108 (row 36, bit 0); the
// factor in double would give 108 exactly.
TEST_F(Raster, Proportional_TheRowFactorIsASingle) {
  start(3);
  segout(5, 43.625f, 7, 43.625f, 1);
  for (int x = 5; x <= 7; ++x) {
    EXPECT_EQ(dots(x, 35), 4) << x;
    EXPECT_EQ(dots(x, 36), 1) << x;
  }
  EXPECT_EQ(count(), 6);
}

// A segment whose ends fall on one dot is the point of its second end, and a
// point of the proportional layout takes its row as y / maxy * 864: rows 43.5
// and 43.625 are both segment dot 107, the point of 43.625 is dot 108 (row 36,
// bits 0 and 1).
TEST_F(Raster, Proportional_ASegmentOfOneDotIsThePointOfItsSecondEnd) {
  start(3);
  segout(5, 43.5f, 5, 43.625f, 1);
  EXPECT_EQ(dots(5, 35), 0);
  EXPECT_EQ(dots(5, 36), 1 | 2);
  EXPECT_EQ(count(), 1);
}

// Where the segment passes midway between two dots of the minor axis, the walk
// steps the minor axis first: dots (0,0) (1,1) (2,1), and steep (0,0) (1,1) (1,2).
TEST_F(Raster, AWalkThatTiesStepsTheMinorAxisFirst) {
  start(1);
  segout(0, 0, 2, 0.33333334f, 1);  // dot rows FIX(0.33333334 * 3) = 1
  EXPECT_EQ(dots(0, 0), 1);
  EXPECT_EQ(dots(1, 0), 2);
  EXPECT_EQ(dots(2, 0), 2);
  EXPECT_EQ(count(), 3);
  start(1);
  segout(0, 0, 1, 0.6666667f, 1);  // dot rows 0..2 of pixel row 0
  EXPECT_EQ(dots(0, 0), 1);
  EXPECT_EQ(dots(1, 0), 2 | 4);
  EXPECT_EQ(count(), 2);
}

TEST_F(Raster, ColourZeroClearsWhatTheSameSegmentSet) {
  start(1);
  segout(5, 10, 40, 10, 3);     // dots Y = 30: bit 1
  segout(5, 10.34f, 40, 10.34f, 3);  // Y = 31: bit 2
  segout(5, 10, 40, 10, 0);
  for (int x = 5; x <= 40; ++x) ASSERT_EQ(dots(x, 10), 2) << x;
  pointout(5, 10.34f, 0);       // a point clears with colour 0
  EXPECT_EQ(dots(5, 10), 0);
}

TEST_F(Raster, RasterWalkHasOneDotPerStepOfTheMajorAxis) {
  start(1);
  segout(0, 0, 9, 1, 1);  // dots (0,0)..(9,3): ten dots in rows 0 and 1
  int n = 0;
  for (int x = 0; x < 640; ++x)
    for (int y = 0; y < 2; ++y) n += __builtin_popcount(dots(x, y));
  EXPECT_EQ(n, 10);
  EXPECT_EQ(dots(0, 0) & 1, 1);
  EXPECT_EQ(dots(9, 1) & 1, 1);  // dot 3 = row 1 bit 0
}

}  // namespace
