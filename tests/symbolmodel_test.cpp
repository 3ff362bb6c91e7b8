// Text on the graphics screen against a model of its own: each of the five
// operations plane by plane in every font selector, the cells beyond the screen,
// the vertical limits, the raster page's second drawing, the picture file's
// records and the fault of a bad operation, for seeded random texts and grounds.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "device/screen/display.h"
#include "device/system/ends.h"
#include "device/system/files.h"
#include "device/host/keyboard.h"
#include "device/host/keyscript.h"
#include "device/capture/raster.h"
#include "device/sound/sound.h"
#include "lib/tolm.h"
#include "lib/tolm_internal.h"
#include "tests/support/ending.h"
#include "tests/support/glyphrow.h"
#include "tests/support/readfile.h"

namespace {

// One cell combined with a page the way the text operation asks: the block
// holds the colour's bits (one plane on CGA) where the glyph has a pixel.
void cell(uint8_t* page, int x, int y, int ch, int op, int colour, int fontcode, int rows) {
  // Font code 0 is the one-plane case: the mask is 1 and a colour other than 0 gives 1. Otherwise
  // the low four bits count, so 300 becomes 12 and -5 becomes 11.
  const bool cga = fontcode == 0;
  const int mask = cga ? 1 : 15;
  const int k = cga ? (colour != 0) : (colour & 15);
  for (int r = 0; r < rows; ++r)
    for (int b = 0; b < 8; ++b) {
      // Bit 7 of the glyph row is the leftmost pixel; shifting by b brings column b to that bit.
      const int bits = (glyphrow(fontcode, ch, r) << b) & 0x80 ? k : 0;
      uint8_t& p = page[(y + r) * 640 + x + b];
      switch (op) {
        // Reverse video also sets the pixels around the glyph: with colour 6 the glyph gets 9 and
        // the rest 15. The mask drops the high bits that ~ sets.
        case 0: p = ~bits & mask; break;
        case 1: p = bits; break;
        case 2: p |= bits; break;
        case 3: p ^= bits; break;
        case 4: p &= bits; break;
      }
    }
}

// Low byte first. Negative values come out in two's complement: -2501 is written as 3B F6.
void word(std::string& f, int v) {
  f += static_cast<char>(v & 255);
  f += static_cast<char>((v >> 8) & 255);
}

struct expected {
  std::vector<uint8_t> page0, page1;
  std::string file;
  bool fault = false;
};

// The model of one call; the state fields are the library's at the call.
expected model(const std::string& text, int x, int y, int op, int colour, const uint8_t* p0,
               const uint8_t* p1, int& pencolour) {
  expected e;
  e.page0.assign(p0, p0 + 640 * 480);
  e.page1.assign(p1, p1 + 640 * 480);
  int y2 = y;
  // The cast truncates: y = 100 with maxy = 349 gives 82.52, so row 82.
  if (tolm.outmode == 1 && tolm.rastmode == 5) y2 = static_cast<int>(static_cast<double>(y) / tolm.maxy * 288);
  // The last row accepted is 464 for maxy 479 and charheight 16. Returning here leaves pencolour
  // and the file text untouched.
  if (y < 0 || y > tolm.maxy - tolm.charheight + 1 || text.empty()) return e;
  int Y = 0;
  if (tolm.outmode == 2) {
    // The colour record comes before the cells, so it is written even if all of them lie off the
    // screen. pencolour is a reference: the caller compares its new value with the library's.
    if (colour != pencolour) word(e.file, colour + 32001), pencolour = colour;
    Y = static_cast<int>(std::nearbyint(-static_cast<double>(tolm.fileyscale) * y - 1));
    // With the operation forced to OR, a bad one cannot fault when a picture file is written.
    op = 2;
  }
  const int rows = tolm.fontcode == 0 ? 8 : 16;
  // Stepping back one cell lets the loop advance x first, so a skipped cell still takes up its
  // width.
  x -= 8;
  for (unsigned char ch : text) {
    x += 8;
    if (x < 0 || x > 632) continue;
    // Blanks and control codes get no record but are still drawn below. At x = 100 the first word
    // is -5001.
    if (tolm.outmode == 2 && ch > 32) word(e.file, -(50 * x + 1)), word(e.file, Y), e.file += static_cast<char>(ch);
    // Tested after the skip, so a bad operation faults only at the first cell that is on the
    // screen, before anything is drawn.
    if (op < 0 || op > 4) {
      e.fault = true;
      return e;
    }
    cell(e.page0.data(), x, y, ch, op, colour, tolm.fontcode, rows);
    if (tolm.outmode == 1) cell(e.page1.data(), x, y2, ch, op, colour, tolm.fontcode, rows);
  }
  return e;
}

struct Surface { int mode; int16_t fontcode, charheight, outmode, rastmode; };

// For each surface, 60 cases set the library state, fill the pages with random boxes and draw
// random arguments. The model then predicts from copies of the pages what symbol should leave. The
// cases share one generator, so adding or moving a pick changes those that follow.
TEST(SymbolModel, RandomTextsOnEverySurface) {
  soundhandclock(true);
  setadapter(adapter::vga);
  std::mt19937 rng(19910712);
  auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  const Surface surfaces[] = {
      {2, 0, 8, 0, 0},  {9, 1, 16, 0, 0}, {9, 2, 16, 0, 0}, {12, 1, 16, 0, 0}, {12, 2, 16, 0, 0},
      {9, 2, 16, 1, 3}, {9, 1, 16, 1, 4}, {9, 2, 16, 1, 5}, {12, 2, 16, 2, 0}, {2, 0, 8, 2, 0},
  };
  const std::string file = ::testing::TempDir() + "symbolmodel.gi";
  for (const Surface& s : surfaces)
    for (int c = 0; c < 60; ++c) {
      scrmode(s.mode);
      tolm.maxy = tolm.nativemaxy = static_cast<int16_t>(screen.lastrow);
      tolm.fontcode = s.fontcode;
      tolm.charheight = s.charheight;
      tolm.outmode = s.outmode;
      tolm.rastmode = s.rastmode;
      rasterlayout(s.outmode == 1 ? s.rastmode : 0);
      tolm.pencolour = static_cast<int16_t>(pick(-1, 3));
      // A marker value: it shows afterwards whether symbol reset penx to -1.
      tolm.penx = 5;
      tolm.fileyscale = 23950.0f / tolm.maxy;
      if (s.outmode == 2) {
        tolm.picchan = static_cast<int16_t>(filefree());
        fileopen(file, tolm.picchan);
      }
      // Mode 9 gets both pages filled even without raster output, since page 1 is compared there
      // too and must then stay as it was.
      for (int page = 0; page < (s.mode == 9 ? 2 : 1); ++page) {
        scrpages(page, 0);
        for (int i = 0; i < 40; ++i)
          fillbox(pick(0, 639), pick(0, tolm.maxy), pick(0, 639), pick(0, tolm.maxy), pick(0, 15));
      }
      scrpages(0, 0);

      std::string text;
      // Mostly 1 to 12 characters, but one case in four takes 0 to 90, which covers the empty text
      // and texts wider than the 80 cells of a row.
      for (int i = pick(0, 3) ? pick(1, 12) : pick(0, 90); i > 0; --i)
        text += static_cast<char>(pick(0, 7) ? pick(32, 255) : pick(0, 31));
      const int16_t x = static_cast<int16_t>(pick(0, 4) ? pick(-8, 632) : pick(-200, 700));
      const int limit = tolm.maxy - tolm.charheight + 1;
      // One case in ten goes to the edges, where 0 and limit are still drawn while -1 and limit +
      // 1 are not.
      const int16_t y = static_cast<int16_t>(pick(0, 9) ? pick(0, limit) : pick(0, 1) ? pick(-4, 0) : pick(limit, limit + 2));
      const int16_t op = static_cast<int16_t>(pick(0, 12) ? pick(0, 4) : pick(0, 1) ? -1 : pick(5, 9));
      const int16_t colour = static_cast<int16_t>(pick(0, 5) ? pick(0, 15) : pick(-5, 300));

      int pencolour = tolm.pencolour;
      // The model has to run before symbol, because it copies the pages and reads the library
      // state as they stand before the call.
      const expected e = model(text, x, y, op, colour, screen.pages[0], screen.pages[1], pencolour);
      keyflush();
      keyscriptset("{wait}x");
      const programended end = ending([&] { symbol(text, x, y, op, colour); });
      const std::string where = "surface mode " + std::to_string(s.mode) + " font " +
                                std::to_string(s.fontcode) + " output " + std::to_string(s.outmode) +
                                "/" + std::to_string(s.rastmode) + " case " + std::to_string(c) +
                                ": x " + std::to_string(x) + " y " + std::to_string(y) + " op " +
                                std::to_string(op) + " colour " + std::to_string(colour) +
                                " length " + std::to_string(text.size());
      if (e.fault) {
        EXPECT_EQ(end.report, "STOP") << where;
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(&screen.chars[6][27]), 6), "symbol") << where;
        EXPECT_EQ(screen.chars[8][17], 0xad) << where;  // "невеpный номеp опеpации"
        // The report has overwritten the screen, so the pages are not compared. No open picture
        // file is left behind, as the model never faults with outmode 2.
        continue;
      }
      EXPECT_EQ(end.status, -1) << where << ": " << end.report;
      // The model copies 480 rows whatever the mode; only the rows this screen has are compared.
      EXPECT_TRUE(std::memcmp(e.page0.data(), screen.pages[0], 640 * (tolm.maxy + 1)) == 0) << where;
      if (s.mode == 9) {
        EXPECT_TRUE(std::memcmp(e.page1.data(), screen.pages[1], 640 * 350) == 0) << where << ": raster page";
      }
      EXPECT_EQ(screen.active, 0) << where;
      if (s.outmode == 2) {
        EXPECT_EQ(tolm.pencolour, pencolour) << where;
        fileclose(tolm.picchan);
        EXPECT_EQ(readfile(file), e.file) << where;
        // Passing the vertical limits with a text that is not empty is enough to reset penx, even
        // if no cell was on the screen.
        const bool reached = y >= 0 && y <= limit && !text.empty();
        EXPECT_EQ(tolm.penx, reached ? -1 : 5) << where;
        tolm.picchan = -1;
      }
    }
  std::remove(file.c_str());
}

}  // namespace
