// The emulated display's operations, checked against the frame buffer.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "device/screen/display.h"
#include "device/system/ends.h"
#include "tests/support/ending.h"

namespace {

// Drives the display through its drawing calls and reads the result back with pixget and attrrgb,
// or straight from the global screen's page bytes. The fixture puts the VGA adapter in mode 12
// before each of its tests, so a test that needs another mode or page sets it itself. The glyph
// tests further down use plain tests and tables instead: each case is played several times from a
// fresh mode, by two routes that must agree, and what each route leaves is captured and compared.
// They all work on the one global screen, so the order of setting the mode, preparing the picture,
// starting the account of changes and drawing matters.
struct Display : ::testing::Test {
  void SetUp() override {
    setadapter(adapter::vga);
    scrmode(12);
  }
  // Scans all 640 * 480 bytes of the page, whatever the mode, and whatever earlier calls drew
  // counts too. That is why tests that add up pixels give each shape an attribute not yet on the
  // page.
  static int count(int page, int attr) {
    int n = 0;
    for (int i = 0; i < 640 * 480; ++i) n += screen.pages[page][i] == attr;
    return n;
  }
};

TEST_F(Display, ModeChangeResetsPagesPaletteAndCursor) {
  pixset(3, 3, 9);
  palset(1, 0x3F0000);
  // The mode is already 12, so this asks for a full reset even when the mode does not change. The
  // pixel and palette entry altered above are what shows it.
  scrmode(12);
  EXPECT_EQ(pixget(3, 3), 0);
  EXPECT_EQ(screen.lastrow, 479);
  // Defaults: attributes 0..5 EGA 0..5, 6 brown (20), 7 grey, 8..15 EGA 56..63.
  EXPECT_EQ(attrrgb(1), 0x0000AAu);
  // EGA 20 is binary 010100: bit 2 gives red AA and bit 4 gives green 55, hence AA5500. EGA 56
  // sets just the three 55 bits, which makes the grey of attribute 8.
  EXPECT_EQ(attrrgb(6), 0xAA5500u);
  EXPECT_EQ(attrrgb(8), 0x555555u);
  EXPECT_EQ(attrrgb(15), 0xFFFFFFu);
  scrmode(9);
  // In mode 9 the palette entries are read as EGA colour numbers: attribute 9 is the second of the
  // 56..63 range, so 57.
  EXPECT_EQ(screen.palette[6], 20);
  EXPECT_EQ(screen.palette[9], 57);
  EXPECT_EQ(attrrgb(6), 0xAA5500u);
}

TEST_F(Display, AdapterRefusesModesItLacks) {
  struct Row { adapter a; int mode; bool shown; };
  const Row rows[] = {
      {adapter::vga, 12, true}, {adapter::vga, 9, true}, {adapter::ega, 12, false},
      {adapter::ega, 9, true},  {adapter::cga, 9, false}, {adapter::cga, 2, true},
  };
  for (const Row& r : rows) {
    setadapter(r.a);
    // Starts each row from a known mode. The row before the CGA one ends in mode 9, the very mode
    // CGA must refuse, so without this a wrong acceptance could look like a mode left over.
    scrmode(0);
    EXPECT_EQ(scrmodetry(r.mode), r.shown) << r.mode;
    EXPECT_EQ(screen.mode, r.shown ? r.mode : 0);
  }
  setadapter(adapter::ega);
  // The same refusal seen through the other call: scrmodetry answers false, while scrmode ends the
  // program with this report.
  EXPECT_EQ(endreport([] { scrmode(12); }), "Illegal function call");
}

TEST_F(Display, LinesIncludeBothEnds) {
  drawline(10, 10, 10, 10, 5);
  EXPECT_EQ(count(0, 5), 1);
  drawline(0, 0, 639, 0, 6);
  EXPECT_EQ(count(0, 6), 640);
  drawline(100, 100, 104, 102, 7);
  EXPECT_EQ(pixget(100, 100), 7);
  EXPECT_EQ(pixget(104, 102), 7);
  // Four steps along x and two along y: one pixel in each of the columns 100 to 104, both ends
  // included, makes 5.
  EXPECT_EQ(count(0, 7), 5);
}

TEST_F(Display, RealCoordinatesRoundHalfToEven) {
  drawline(10.5, 20, 10.5, 20, 3);   // 10.5 -> 10
  drawline(11.5, 30, 11.5, 30, 4);   // 11.5 -> 12
  EXPECT_EQ(pixget(10, 20), 3);
  EXPECT_EQ(pixget(12, 30), 4);
  // Cutting off the fraction would have put 11.5 here. Rounding halves up would have moved 10.5 to
  // 11, so the two lines together leave just half-to-even.
  EXPECT_EQ(pixget(11, 30), 0);
}

TEST_F(Display, LineFarOutsideDrawsOnlyItsVisiblePart) {
  drawline(-100000, 240, 100000, 240, 2);
  EXPECT_EQ(count(0, 2), 640);
  // Column 320 is looked at in the other rows for any attribute at all, so a cut that bent or
  // moved the line would show here.
  for (int y = 0; y < 480; ++y) {
    if (y != 240) {
      ASSERT_EQ(pixget(320, y), 0);
    }
  }
  drawline(-50, -50, -10, -1, 3);  // wholly off the screen
  EXPECT_EQ(count(0, 3), 0);
  drawline(-20, -20, 20, 20, 4);   // enters at the corner
  EXPECT_EQ(pixget(0, 0), 4);
  EXPECT_EQ(pixget(20, 20), 4);
  // On the diagonal from (-20,-20) to (20,20) the visible points are 0 to 20, which is 21 pixels.
  EXPECT_EQ(count(0, 4), 21);
}

TEST_F(Display, ColourArgumentsReduceToAttributes) {
  struct Row { int mode; int colour; int attr; };
  // The rows fit one rule: take the low eight bits, then cap at the mode's highest attribute. 256
  // becomes 0; 300 becomes 44 and is capped at 15; -5 becomes 251 and is capped at 1 in mode 2.
  // Masking to four bits would turn 40 into 8, not 15.
  const Row rows[] = {
      {12, 256, 0}, {12, 40, 15}, {12, -1, 15}, {12, 13, 13}, {9, 300, 15},
      {2, 0, 0},    {2, 7, 1},    {2, -5, 1},   {2, -1, 1},
  };
  for (const Row& r : rows) {
    scrmode(r.mode);
    pixset(5, 5, r.colour);
    EXPECT_EQ(pixget(5, 5), r.attr) << r.mode << " " << r.colour;
  }
}

TEST_F(Display, BoxesInEitherCornerOrder) {
  fillbox(639, 479, 0, 0, 9);
  EXPECT_EQ(count(0, 9), 640 * 480);
  fillbox(0, 0, 639, 479, 0);
  EXPECT_EQ(count(0, 0), 640 * 480);
  drawbox(20, 30, 10, 10, 1);
  // The box spans x 10..20 and y 10..30: two sides of 11 pixels, and two of 21 less the corners
  // already counted, 19 each, 60 in all.
  EXPECT_EQ(count(0, 1), 2 * 11 + 2 * 19);
  EXPECT_EQ(pixget(15, 20), 0);
  EXPECT_EQ(pixget(10, 30), 1);
}

TEST_F(Display, PixgetOutsideIsMinusOne) {
  // Outside the screen the answer has to be a value no pixel can hold, since 0 is itself an
  // attribute. The coordinates tested are the first ones past each edge, and the last valid pixel
  // is checked after them.
  EXPECT_EQ(pixget(640, 0), -1);
  EXPECT_EQ(pixget(0, 480), -1);
  EXPECT_EQ(pixget(-1, 0), -1);
  pixset(639, 479, 13);
  EXPECT_EQ(pixget(639, 479), 13);
}

TEST_F(Display, BlockLayoutIsPlanarRowByRow) {
  pixset(0, 0, 1);   // plane 0
  pixset(9, 0, 12);  // planes 2 and 3
  pixset(15, 13, 2); // plane 1, last row
  // Four bytes of header, then 14 rows of four planes with two bytes each: 4 + 14 * 4 * 2 = 116,
  // so the block has not a byte to spare.
  pixelblock b(116);
  blockget(0, 0, 15, 13, b);
  EXPECT_EQ(blocksize(16, 14), 116u);
  // The header holds width and height in pixels as 16-bit numbers, low byte first.
  EXPECT_EQ(b[0] | b[1] << 8, 16);
  EXPECT_EQ(b[2] | b[3] << 8, 14);
  // Row 0: plane 0 bytes 80 00, plane 1 00 00, plane 2 00 40, plane 3 00 40.
  const uint8_t row0[] = {0x80, 0, 0, 0, 0, 0x40, 0, 0x40};
  // Pixel 9 is the second bit from the left in its plane's second byte, 0x80 >> 1 = 0x40.
  // Attribute 12 is 8 + 4, so that byte appears for planes 2 and 3, at offsets 5 and 7 of the row.
  EXPECT_EQ(std::memcmp(b.data() + 4, row0, 8), 0);
  // Last row, plane 1, last pixel.
  EXPECT_EQ(b[4 + 13 * 8 + 2 + 1], 0x01);
}

TEST_F(Display, BlockActionsCombinePerPlane) {
  struct Row { int under; int block; int action; int result; };
  // By number the actions are OR, AND, inverted copy, copy and XOR. The inverted copy works within
  // four planes, so block 4 gives 15 - 4 = 11 and block 0 gives 15, whatever lies under it.
  const Row rows[] = {
      {1, 4, 0, 5},  {1, 4, 1, 0}, {5, 4, 1, 4}, {1, 4, 2, 11},
      {1, 4, 3, 4},  {6, 4, 4, 2}, {0, 0, 2, 15},
  };
  for (const Row& r : rows) {
    pixset(50, 50, r.block);
    pixelblock b(blocksize(1, 1));
    blockget(50, 50, 50, 50, b);
    pixset(60, 60, r.under);
    blockput(60, 60, b, r.action);
    EXPECT_EQ(pixget(60, 60), r.result) << r.under << " " << r.action;
  }
}

TEST_F(Display, BlockPutRoundTrips) {
  // Scatters attributes over x 100..115 and y 100..113, exactly the area of the block taken below.
  for (int i = 0; i < 200; ++i) pixset((i * 7) % 16 + 100, (i * 3) % 14 + 100, i % 16);
  std::vector<uint8_t> before(screen.pages[0], screen.pages[0] + 640 * 480);
  pixelblock b(116);
  blockget(100, 100, 115, 113, b);
  blockput(100, 100, b, 3);
  EXPECT_TRUE(std::equal(before.begin(), before.end(), screen.pages[0]));
  // The block equals what lies there, so the first XOR blanks the area to 0 and the second brings
  // the picture back.
  blockput(100, 100, b, 4);
  blockput(100, 100, b, 4);
  EXPECT_TRUE(std::equal(before.begin(), before.end(), screen.pages[0]));
}

TEST_F(Display, BlockFaultsAreIllegalFunctionCalls) {
  // A 16 by 14 block needs 116 bytes; the small one is a single byte short.
  pixelblock small(115), b(116);
  EXPECT_EQ(endreport([&] { blockget(0, 0, 15, 13, small); }), "Illegal function call");
  blockget(0, 0, 15, 13, b);
  EXPECT_EQ(endreport([&] { blockput(630, 0, b, 3); }), "Illegal function call");
  EXPECT_EQ(endreport([&] { blockput(0, 470, b, 3); }), "Illegal function call");
  EXPECT_EQ(endreport([&] { blockput(0, 0, b, 5); }), "Illegal function call");
  // The last position that fits: 624 + 16 = 640 and 466 + 14 = 480. An empty report means the call
  // came back without ending the program.
  EXPECT_EQ(endreport([&] { blockput(624, 466, b, 3); }), "");
}

TEST_F(Display, OtherFaults) {
  EXPECT_EQ(endreport([] { scrpages(1, 0); }), "Illegal function call");  // mode 12 has one page
  EXPECT_EQ(endreport([] { palset(16, 0); }), "Illegal function call");
  EXPECT_EQ(endreport([] { palset(0, 64); }), "Illegal function call");   // component above 63
  EXPECT_EQ(endreport([] { palset(0, 0x3F3F3F); }), "");
  EXPECT_EQ(endreport([] { palset(0, -1); }), "");
  EXPECT_EQ(endreport([] { scrmode(7); }), "Illegal function call");
  scrmode(9);
  // The same number is refused in mode 9 too, where a colour is an EGA number from 0 to 63.
  EXPECT_EQ(endreport([] { palset(0, 64); }), "Illegal function call");
  scrmode(0);
  // Text positions count from 1, so row 26 and column 81 are the first ones past the 25 by 80
  // screen.
  EXPECT_EQ(endreport([] { txtpos(26, 1); }), "Illegal function call");
  EXPECT_EQ(endreport([] { txtpos(1, 81); }), "Illegal function call");
}

TEST_F(Display, PageOneDrawsInvisibly) {
  scrmode(9);
  scrpages(1, 0);
  fillbox(0, 0, 639, 349, 7);
  EXPECT_EQ(screen.visible, 0);
  // Offset 1000 is pixel (360, 1), inside the box just filled on page 1, so a fill that went to
  // the shown page would be seen here.
  EXPECT_EQ(screen.pages[0][1000], 0);
  EXPECT_EQ(pixget(10, 10), 7);
  // With one argument the drawing page goes back to 0. pixget reads the page drawn on, so the same
  // coordinates now give page 0's pixel.
  scrpages(0);
  EXPECT_EQ(pixget(10, 10), 0);
  pixset(10, 10, 3);
  EXPECT_EQ(screen.pages[0][10 * 640 + 10], 3);
  EXPECT_EQ(screen.pages[1][10 * 640 + 10], 7);
}

TEST_F(Display, BackgroundOfModeNineIsPaletteZero) {
  scrmode(9);
  txtcolor(15, 1);
  // The background colour goes into palette entry 0 here, so pixels of attribute 0 change colour
  // without being redrawn.
  EXPECT_EQ(screen.palette[0], 1);
  EXPECT_EQ(screen.foreground, 15);
  EXPECT_EQ(attrrgb(0), 0x0000AAu);
}

TEST_F(Display, TextModeWritesCellsAtTheCursor) {
  scrmode(0);
  txtcolor(-1, 1);
  scrclear();
  // A cell's attribute is the background times 16 plus the foreground. The -1 left the foreground
  // at 7, so background 1 gives 0x17; with foreground 15 it is 0x1F below.
  EXPECT_EQ(screen.attrs[10][10], 0x17);
  txtcolor(15, 1);
  txtpos(5, 28);
  txtout("AB");
  // txtpos counts rows and columns from 1 and the cell arrays from 0, so (5, 28) is [4][27]. The
  // cursor column counts from 1 as well: 28 plus two characters is 30.
  EXPECT_EQ(screen.chars[4][27], 'A');
  EXPECT_EQ(screen.chars[4][28], 'B');
  EXPECT_EQ(screen.attrs[4][28], 0x1F);
  EXPECT_EQ(screen.col, 30);
  txtout("\r\nC");
  EXPECT_EQ(screen.chars[5][0], 'C');
}

}  // namespace

// The account of the change a recording asks for: every pixel a drawing
// changes lies in the rows and columns counted, and a small drawing counts
// little (a line its own pixels alone, on the screen); a change of palette or
// of the page counts all; taking it clears it.
TEST_F(Display, ChangesAreCountedWhereTheyAre) {
  struct drawing {
    const char* what;
    void (*draw)();
    int most;  // pixels counted at most (rows times columns); 0: just those that changed
  };
  static const uint8_t glyph[16] = {0xFF, 0x81, 0x81, 0xFF};
  const drawing drawings[] = {
      {"a line", [] { drawline(100, 50, 140, 60, 14, 0); }, 0},
      {"a line off the left", [] { drawline(-50, 10, 5, 12, 9, 0); }, 0},
      {"a line going up, off the right", [] { drawline(600, 130, 700, 100, 9, 0); }, 0},
      {"a line off the bottom", [] { drawline(10, 470, 200, 500, 9, 0); }, 0},
      {"a line along a row", [] { drawline(0, 7, 639, 7, 9, 0); }, 0},
      {"a steep line", [] { drawline(300, 10, 305, 90, 14, 0); }, 0},
      {"a steep line off the top and bottom", [] { drawline(60, 600, 50, -100, 14, 0); }, 0},
      {"a steep line off the left", [] { drawline(-3, 200, 2, 260, 14, 0); }, 0},
      {"a line wholly off the screen", [] { drawline(-10, -10, -5, 500, 14, 0); }, 0},
      {"a box", [] { drawbox(300, 300, 310, 320, 2); }, 11 * 21},
      {"a filled box", [] { fillbox(20, 400, 30, 410, 3); }, 11 * 11},
      {"a pixel", [] { pixset(639, 479, 5); }, 1},
      {"a glyph", [] { glyphput(200, 100, glyph, 4, 2, 7, 3); }, 8 * 8},
      {"a glyph that changes nothing", [] { glyphput(200, 100, glyph, 4, 2, 1, 0); }, 0},
      {"a glyph changing some of its rows", [] {
         static const uint8_t dot[4] = {0, 0x18, 0, 0};
         // The one set row is shown twice, so just four pixels change, at x 203..204 and y
         // 102..103. The limit still allows the whole cell to be counted.
         glyphput(200, 100, dot, 4, 2, 2, 0);
       }, 8 * 8},
      {"a block", [] {
         // The block is taken before the fill, so it holds attribute 1, and XORing it onto 1
         // changes the target to 0. The fill is in rows 0..4 and the block in rows 200..204; to
         // keep within 100 pixels, the rows between them must have empty spans.
         pixelblock b(blocksize(10, 5));
         blockget(0, 0, 9, 4, b);
         fillbox(0, 0, 9, 4, 6);
         blockput(500, 200, b, 4);
       }, 10 * 5 + 10 * 5},
      {"the palette", [] { palset(3, 0x3F); }, 640 * 480},
  };
  for (const drawing& d : drawings) {
    scrmode(12);
    fillbox(0, 0, 639, 479, 1);
    changetracking(true);
    // Switching tracking on counts the whole screen as changed, so that has to be taken before the
    // drawing can be measured alone.
    changestaken();
    // An empty account is one whose top row lies below its bottom row.
    EXPECT_GT(screen.changedtop, screen.changedbottom) << d.what << ": nothing counted once taken";
    std::vector<uint8_t> before(screen.pages[0], screen.pages[0] + 640 * 480);
    d.draw();
    int counted = 0, changed = 0;
    for (int y = 0; y < 480; ++y) {
      bool in = y >= screen.changedtop && y <= screen.changedbottom;
      // A row outside top..bottom gets the span 640..-1. It adds nothing to the count, and any
      // changed pixel in it fails the check below.
      int l = in ? screen.changedleft[y] : 640, r = in ? screen.changedright[y] : -1;
      counted += std::max(0, r - l + 1);
      for (int x = 0; x < 640; ++x) {
        if (screen.pages[0][y * 640 + x] != before[std::size_t(y) * 640 + x]) {
          ++changed;
          ASSERT_TRUE(x >= l && x <= r) << d.what << ": " << x << "," << y << " not counted";
        }
      }
    }
    // The account holds one left-to-right span a row, and a straight line's pixels in a row lie
    // side by side, so the two counts can match exactly. This needs a line colour other than the
    // background 1, or drawn pixels would not show as changed.
    if (d.most == 0) {
      EXPECT_EQ(counted, changed) << d.what;  // a line: its own pixels, each counted
    } else {
      EXPECT_GT(counted, 0) << d.what;
      EXPECT_LE(counted, d.most) << d.what;
    }
    changetracking(false);
  }
  // Once asked for, all of it counts, though nothing changed.
  changetracking(true);
  EXPECT_EQ(screen.changedtop, 0);
  EXPECT_EQ(screen.changedbottom, 479);
  EXPECT_EQ(screen.changedright[200] - screen.changedleft[200], 639);
  changetracking(false);
}

namespace {

// A glyph put again as it lies is not put again: the rows of the cases, and
// the fixture that puts a first glyph, writes something between, and the
// second glyph.
struct put {
  int x, y;
  // Holds the address, not the bytes, so a case can alter the rows between two puts that look the
  // same.
  const uint8_t* rows;
  int count, repeat, ink, action;
  void operator()() const { glyphput(x, y, rows, count, repeat, ink, action); }
};
// Rows with set and clear bits, an ink with set and clear planes: every
// action then changes a cell whose pixels are all turned over.
const uint8_t rowsA[16] = {0x3C, 0x66, 0xC3, 0xC3, 0xFF, 0xC3, 0xC3, 0x81, 0x18, 0x24, 0x42, 0x7E, 0x42, 0x42, 0x24, 0x18};
const uint8_t rowsB[16] = {0xF0, 0x0F, 0xF0, 0x0F, 0xAA, 0x55, 0xAA, 0x55, 0x99, 0x66, 0x99, 0x66, 0x01, 0x80, 0x02, 0x40};
uint8_t rowsCopy[16];     // rowsA in another place
uint8_t rowsChanging[16]; // rowsA, changed in place between the puts

const int X = 203, Y = 100;  // the cell of the first glyph, its x no multiple of 8
// Copies 16 rows in ink 10, covering x 203..210 and y 100..115. The cases place their shapes just
// inside or just outside these limits.
const put first{X, Y, rowsA, 16, 1, 10, 3};

struct again {
  const char* what;
  int mode;
  put one;
  void (*between)();
  put two;
  // Whether a display that remembers its glyphs leaves the second put out.
  bool skipped;
};

// A second put can be left out if the first one's result still lies there and putting it again
// would give the same picture. That holds for OR, AND and both copies, but XOR undoes itself. Ink
// 26 is 16 + 10 and matches ink 10 in the four planes.
const again agains[] = {
    {"the same glyph again", 12, first, [] {}, first, true},
    {"the same rows from another place", 12, first, [] {}, {X, Y, rowsCopy, 16, 1, 10, 3}, true},
    {"the rows changed in place", 12, {X, Y, rowsChanging, 16, 1, 10, 3}, [] { rowsChanging[5] ^= 0x10; },
     {X, Y, rowsChanging, 16, 1, 10, 3}, false},
    {"another glyph", 12, first, [] {}, {X, Y, rowsB, 16, 1, 10, 3}, false},
    {"another ink", 12, first, [] {}, {X, Y, rowsA, 16, 1, 5, 3}, false},
    {"an ink that is the same in the planes", 12, first, [] {}, {X, Y, rowsA, 16, 1, 26, 3}, true},
    {"another action", 12, first, [] {}, {X, Y, rowsA, 16, 1, 10, 0}, false},
    {"the rows fewer, shown twice", 12, first, [] {}, {X, Y, rowsA, 8, 2, 10, 3}, false},
    {"OR twice", 12, {X, Y, rowsA, 16, 1, 10, 0}, [] {}, {X, Y, rowsA, 16, 1, 10, 0}, true},
    {"AND twice", 12, {X, Y, rowsA, 16, 1, 10, 1}, [] {}, {X, Y, rowsA, 16, 1, 10, 1}, true},
    {"NOT-copy twice", 12, {X, Y, rowsA, 16, 1, 10, 2}, [] {}, {X, Y, rowsA, 16, 1, 10, 2}, true},
    {"XOR twice", 12, {X, Y, rowsA, 16, 1, 10, 4}, [] {}, {X, Y, rowsA, 16, 1, 10, 4}, false},
    {"a pixel in the cell", 12, first, [] { pixset(X + 7, Y + 15, 3); }, first, false},
    {"a pixel beside the cell", 12, first, [] { pixset(X + 8, Y + 15, 3); }, first, true},
    {"a line through the cell", 12, first, [] { drawline(X - 20, Y + 30, X + 20, Y - 10, 14); }, first, false},
    {"a line wholly off the screen", 12, first, [] { drawline(-100, Y, -1, Y + 5, 14); }, first, true},
    {"a box's side through the cell", 12, first, [] { drawbox(X + 3, Y - 5, X + 30, Y + 40, 2); }, first, false},
    {"a box about the cell", 12, first, [] { drawbox(X - 1, Y - 1, X + 8, Y + 16, 2); }, first, true},
    {"a filled box over a corner", 12, first, [] { fillbox(X - 5, Y - 5, X, Y, 6); }, first, false},
    {"a filled box beneath the cell", 12, first, [] { fillbox(0, Y + 16, 639, 479, 6); }, first, true},
    {"a block over the cell", 12, first, [] {
       // A 3 by 3 block put at (209, 114) overlaps the last two columns and last two rows of the
       // cell, which is enough to require the glyph again.
       pixelblock b(blocksize(3, 3));
       blockget(0, 0, 2, 2, b);
       blockput(X + 6, Y + 14, b, 0);
     }, first, false},
    {"the page cleared", 12, first, [] { scrclear(); }, first, false},
    {"a glyph over half the cell", 12, first, [] { glyphput(X + 4, Y + 3, rowsB, 16, 1, 9, 0); }, first, false},
    {"a glyph XORed over the cell", 12, first, [] { glyphput(X - 7, Y - 15, rowsB, 16, 1, 9, 4); }, first, false},
    {"a glyph in the next cell", 12, first, [] { glyphput(X + 8, Y, rowsB, 16, 1, 9, 3); }, first, true},
    {"a glyph in the cell below", 12, first, [] { glyphput(X, Y + 16, rowsB, 16, 1, 9, 3); }, first, true},
    {"a glyph wholly over the cell", 12, first, [] { glyphput(X, Y, rowsB, 16, 1, 9, 3); }, first, false},
    {"the mode set again", 12, first, [] { scrmode(12); }, first, false},
    {"the text mode and back", 12, first, [] { scrmode(0); txtout("text"); scrmode(12); }, first, false},
    {"text on the graphics screen", 12, first, [] { txtout("text"); }, first, true},
    {"the palette", 12, first, [] { palset(10, 0x3F); }, first, true},
    {"the other page", 9, first, [] { scrpages(1, 0); }, first, false},
    {"the other page drawn, this one again", 9, first, [] {
       // Page 1 gets a fill and the same glyph at the same place. Back on page 0 the first glyph
       // still lies untouched, so what is remembered must be kept apart for each page.
       scrpages(1, 0);
       fillbox(X, Y, X + 7, Y + 15, 4);
       glyphput(X, Y, rowsA, 16, 1, 10, 3);
       scrpages(0);
     }, first, true},
    {"the page shown is the other", 9, first, [] { scrpages(0, 1); }, first, true},
    {"one plane, font8", 2, {X, Y, rowsA, 8, 1, 1, 3}, [] {}, {X, Y, rowsA, 8, 1, 1, 3}, true},
    {"one plane, another ink", 2, {X, Y, rowsA, 8, 1, 1, 3}, [] {}, {X, Y, rowsA, 8, 1, 0, 3}, false},
};

// What a case leaves: both pages, what the second glyph counted as changed and
// by how much the generation moved.
struct outcome {
  std::vector<uint8_t> pages;
  uint64_t generations;
  int changedtop, changedbottom;
  std::vector<int16_t> left, right;
  bool shown;  // the page drawn on is the page shown
  programended end;  // the end the drawing ran into (status -1: none)
};

// What draw leaves, the account of the change taken just before it; then
// tracking off and glyphs remembered again, as the tests start.
template <class F> outcome after(F draw) {
  changestaken();
  const uint64_t before = screen.generation;
  outcome o;
  // An end raised by the drawing is caught and kept as a value, so the pages and the account are
  // still recorded as they stood when it stopped.
  o.end = ending(draw);
  o.generations = screen.generation - before;
  o.shown = screen.active == screen.visible;
  o.changedtop = screen.changedtop, o.changedbottom = screen.changedbottom;
  o.left.assign(screen.changedleft, screen.changedleft + 480);
  o.right.assign(screen.changedright, screen.changedright + 480);
  // A pixel takes one byte, so the size of the array is also its number of pixels, and both pages
  // are copied in one go.
  o.pages.assign(&screen.pages[0][0], &screen.pages[0][0] + sizeof screen.pages);
  changetracking(false);
  glyphsremembered(true);
  return o;
}

// The case drawn, with glyphs remembered or not, the account of the change
// kept or not; turned, the second glyph's cell is turned over (every plane)
// behind the display's back just before it is put.
outcome drawn(const again& a, bool remembered, bool tracking, bool turned) {
  setadapter(adapter::vga);
  scrmode(a.mode);
  glyphsremembered(remembered);
  std::memcpy(rowsCopy, rowsA, sizeof rowsA);
  // One case flips bits in these rows, and each case is drawn six times. Without a fresh copy the
  // second drawing would flip them back.
  std::memcpy(rowsChanging, rowsA, sizeof rowsA);
  for (int x = 0; x < 640; x += 3) drawline(x, 0, 639 - x, screen.lastrow, x % 16);
  changetracking(tracking);
  a.one();
  a.between();
  if (turned) {
    // Inverts the pixels directly in the page, which the display is not told of. Mode 2 has a
    // single plane, so just bit 0 is turned there; the other modes turn all four bits.
    const put& p = a.two;
    for (int y = p.y; y < p.y + p.count * p.repeat; ++y)
      for (int x = p.x; x < p.x + 8; ++x) screen.pages[screen.active][y * 640 + x] ^= a.mode == 2 ? 1 : 15;
  }
  return after([&] { a.two(); });
}

}  // namespace

// Every case leaves the pages, the generation and the account of the change
// as every glyph put would; the glyph is left out where, and only where, the
// case says (seen by its cell turned over behind the display's back: a glyph
// put turns some of it back); one that changes nothing counts nothing.
TEST(GlyphAgain, AsEveryGlyphPut) {
  for (const again& a : agains) {
    for (bool tracking : {true, false}) {
      // With the pages changed through the display alone, remembering must make no visible
      // difference, even in the cases where the second glyph is left out.
      const outcome every = drawn(a, false, tracking, false), some = drawn(a, true, tracking, false);
      EXPECT_TRUE(every.pages == some.pages) << a.what;
      EXPECT_EQ(every.generations, some.generations) << a.what;
      EXPECT_EQ(every.changedtop, some.changedtop) << a.what;
      EXPECT_EQ(every.changedbottom, some.changedbottom) << a.what;
      EXPECT_TRUE(every.left == some.left && every.right == some.right) << a.what;
    }
    // With the cell inverted, a glyph that is put writes over the inversion while one left out
    // lets it stand. The pages therefore differ exactly when the remembering display skipped.
    const outcome every = drawn(a, false, true, true), some = drawn(a, true, true, true);
    EXPECT_EQ(every.pages != some.pages, a.skipped) << a.what;
    EXPECT_TRUE(every.generations == some.generations) << a.what;
    if (a.skipped) {
      EXPECT_GT(some.changedtop, some.changedbottom) << a.what << ": counted";
      // A glyph left out still moves the generation by one if its page is the one shown, as a put
      // glyph does; on a hidden page it stays put.
      EXPECT_EQ(some.generations, some.shown ? 1u : 0u) << a.what;
    }
  }
}

namespace {

// A run of cells is its cells put one by one: the same pages, generation,
// account of the change and end (the cells before a refused one put).
uint8_t runfont[4 * 16];  // four glyphs of 16 rows (as 8-row glyphs: eight)

struct runcase {
  const char* what;
  int mode;
  int x, y;
  // Glyph numbers, not characters: number g starts at byte count * g of the font, so glyph 2 is at
  // byte 32 with 16 rows and at byte 16 with 8.
  std::vector<uint8_t> glyphs;
  int count, repeat, ink, action;
  void (*before)();  // what lies on the screen first
};

// The reference a run is measured against: one glyphput a cell, left to right, eight pixels apart.
// An end raised by one cell stops the loop, so the cells after it are not drawn.
void cellsput(int x, int y, const std::vector<uint8_t>& g, int count, int repeat, int ink, int action) {
  for (size_t k = 0; k < g.size(); ++k) glyphput(x + 8 * int(k), y, runfont + count * g[k], count, repeat, ink, action);
}
const std::vector<uint8_t> line = {0, 1, 2, 3, 1, 0, 2};
void runput(int x, int y, const std::vector<uint8_t>& g, int count, int repeat, int ink, int action) {
  glyphrun(x, y, runfont, g.data(), int(g.size()), count, repeat, ink, action);
}
// Seven cells over x 50..105 and y 90..105, the area the later cases draw through, around or
// beside.
void linerun() { runput(50, 90, line, 16, 1, 10, 3); }

// Some cases are there to be stopped. From x 605 four cells fit, up to column 636, and the fifth
// would reach 644, past the last column 639; 16 rows from y 470 would reach 485.
const runcase runs[] = {
    {"a line of cells", 12, 50, 90, line, 16, 1, 10, 3, [] {}},
    {"the line again as it lies", 12, 50, 90, line, 16, 1, 10, 3, [] { cellsput(50, 90, line, 16, 1, 10, 3); }},
    {"the line again, two cells other", 12, 50, 90, line, 16, 1, 10, 3,
     [] { cellsput(50, 90, {0, 1, 3, 3, 1, 0, 0}, 16, 1, 10, 3); }},
    {"a line through its middle cells", 12, 50, 90, line, 16, 1, 10, 3, [] {
       cellsput(50, 90, line, 16, 1, 10, 3);
       drawline(70, 80, 90, 110, 14);
     }},
    {"XORed again", 12, 51, 90, line, 16, 1, 10, 4, [] { cellsput(51, 90, line, 16, 1, 10, 4); }},
    {"OR over other cells", 12, 51, 91, line, 16, 1, 9, 0, [] { cellsput(47, 91, {3, 2, 1, 0, 3, 2, 1, 0}, 16, 1, 6, 3); }},
    {"font8 rows shown twice", 9, 0, 300, line, 8, 2, 12, 3, [] { cellsput(0, 300, line, 8, 2, 12, 3); }},
    {"one plane", 2, 8, 180, line, 8, 1, 1, 3, [] { cellsput(8, 180, {1, 1, 1}, 8, 1, 1, 3); }},
    {"on the page not shown", 9, 50, 90, line, 16, 1, 10, 3, [] {
       scrpages(1, 0);
       cellsput(50, 90, line, 16, 1, 10, 3);
     }},
    {"reaching past the right edge", 12, 605, 90, line, 16, 1, 10, 3, [] { cellsput(605, 90, {0, 1}, 16, 1, 10, 3); }},
    {"below the last row", 12, 50, 470, line, 16, 1, 10, 3, [] {}},
    {"an action that is none", 12, 50, 90, line, 16, 1, 10, 7, [] {}},
    {"rows of none", 12, 50, 90, line, 0, 1, 10, 3, [] {}},
    {"no cells", 12, 50, 90, {}, 16, 1, 10, 3, [] {}},
    // The same run put again, after what came between.
    {"the run again as it lies", 12, 50, 90, line, 16, 1, 10, 3, [] { linerun(); }},
    {"the run again, two cells other", 12, 50, 90, line, 16, 1, 10, 3,
     [] { runput(50, 90, {0, 1, 3, 3, 1, 0, 0}, 16, 1, 10, 3); }},
    {"the run again, longer", 12, 50, 90, line, 16, 1, 10, 3, [] { runput(50, 90, {0, 1, 2}, 16, 1, 10, 3); }},
    {"the run again, shorter", 12, 50, 90, {0, 1, 2}, 16, 1, 10, 3, [] { linerun(); }},
    {"the run again after a line through it", 12, 50, 90, line, 16, 1, 10, 3, [] {
       linerun();
       drawline(70, 80, 90, 110, 14);
     }},
    {"the run again after a pixel in its last cell", 12, 50, 90, line, 16, 1, 10, 3, [] {
       linerun();
       // 50 + 48 + 3 = 101 lies in the seventh cell, x 98..105, so a check of the first cells
       // alone would miss it.
       pixset(50 + 8 * 6 + 3, 95, 2);
     }},
    {"the run again after a box about it", 12, 50, 90, line, 16, 1, 10, 3, [] {
       linerun();
       drawbox(40, 85, 60, 100, 5);
     }},
    {"the run again after a fill over its first cell", 12, 50, 90, line, 16, 1, 10, 3, [] {
       linerun();
       fillbox(45, 88, 52, 92, 6);
     }},
    {"the run again after a block over a cell", 12, 50, 90, line, 16, 1, 10, 3, [] {
       linerun();
       pixelblock b(blocksize(5, 5));
       blockget(0, 0, 4, 4, b);
       // Covers x 75..79 and y 99..103, wholly inside the fourth cell, x 74..81.
       blockput(75, 99, b, 3);
     }},
    {"the run again after another glyph on a cell", 12, 50, 90, line, 16, 1, 10, 3, [] {
       linerun();
       glyphput(58, 90, runfont + 16 * 3, 16, 1, 10, 3);
     }},
    {"the run again after glyphs above and below in a column of it", 12, 50, 90, line, 16, 1, 10, 3, [] {
       linerun();
       for (int y : {0, 20, 40, 60}) glyphput(66, y, runfont + 16 * 1, 16, 1, 10, 3);
     }},
    {"the run again after the page was forgotten", 12, 50, 90, line, 16, 1, 10, 3, [] {
       linerun();
       pageswritten();
     }},
    {"the run again after the page was cleared", 12, 50, 90, line, 16, 1, 10, 3, [] {
       linerun();
       scrclear();
     }},
    {"the run again after a line through it on the other page", 9, 50, 90, line, 16, 1, 10, 3, [] {
       linerun();
       scrpages(1, 0);
       // Drawn on page 1 at the run's own coordinates, so the run on page 0 is still as it was
       // put.
       drawline(70, 80, 90, 110, 14);
       scrpages(0, 0);
     }},
    {"the run put on the other page", 9, 50, 90, line, 16, 1, 10, 3, [] {
       linerun();
       scrpages(1, 0);
     }},
    {"the run again in another ink", 12, 50, 90, line, 16, 1, 10, 3, [] { runput(50, 90, line, 16, 1, 9, 3); }},
    {"the run again a cell to the right", 12, 50, 90, line, 16, 1, 10, 3, [] { runput(58, 90, line, 16, 1, 10, 3); }},
    {"the run again with another font", 12, 50, 90, line, 16, 1, 10, 3, [] {
       linerun();
       // Changes glyph 2 in place, which the line uses in its third and last cells. Font address
       // and glyph numbers stay the same, so comparing those alone would wrongly take the run as
       // already there.
       for (int i = 0; i < 16; ++i) runfont[16 * 2 + i] ^= 0x18;
     }},
};

// turned: the run's cells turned over (every plane) behind the display's
// back just before it: a cell left out stays so.
outcome ran(const runcase& c, bool asrun, bool remembered, bool tracking, bool turned) {
  // Filled anew for each playing, since one case alters the font, and the run and its single cells
  // must start from the same bytes.
  for (int i = 0; i < int(sizeof runfont); ++i) runfont[i] = uint8_t(i * 37 + (i >> 3) * 11);
  setadapter(adapter::vga);
  scrmode(c.mode);
  glyphsremembered(remembered);
  for (int x = 0; x < 640; x += 5) drawline(x, 0, 639 - x, screen.lastrow, x % 16);
  c.before();
  // The area is cut to the screen, because some cases reach past the right edge or the last row
  // and the inversion writes straight into the page.
  if (turned)
    for (int y = c.y; y < std::min(c.y + c.count * c.repeat, screen.lastrow + 1); ++y)
      for (int x = c.x; x < std::min(c.x + 8 * int(c.glyphs.size()), 640); ++x)
        screen.pages[screen.active][y * 640 + x] ^= c.mode == 2 ? 1 : 15;
  // Switched on after the preparation, so unlike the glyph cases above, the first run and what
  // follows it are drawn untracked.
  changetracking(tracking);
  return after([&] {
    if (asrun)
      glyphrun(c.x, c.y, runfont, c.glyphs.data(), int(c.glyphs.size()), c.count, c.repeat, c.ink, c.action);
    else
      cellsput(c.x, c.y, c.glyphs, c.count, c.repeat, c.ink, c.action);
  });
}

TEST(GlyphRun, AsItsCellsPutOneByOne) {
  for (const runcase& c : runs) {
    for (bool remembered : {true, false}) {
      // Way 0 tracks changes, way 1 does not, and way 2 tracks with the cells inverted beforehand.
      for (int way = 0; way < 3; ++way) {
        const bool tracking = way != 1, turned = way == 2;
        const outcome cells = ran(c, false, remembered, tracking, turned),
                         run = ran(c, true, remembered, tracking, turned);
        // This holds for inverted cells too: a run must leave out exactly the cells that single
        // puts would leave out, or the inversion would survive in different places.
        EXPECT_TRUE(cells.pages == run.pages) << c.what;
        EXPECT_EQ(cells.generations, run.generations) << c.what;
        EXPECT_EQ(cells.changedtop, run.changedtop) << c.what;
        EXPECT_EQ(cells.changedbottom, run.changedbottom) << c.what;
        EXPECT_TRUE(cells.left == run.left && cells.right == run.right) << c.what;
        // A refused run must end as the first refused cell does, with the same status and report.
        EXPECT_EQ(cells.end.status, run.end.status) << c.what;
        EXPECT_EQ(cells.end.report, run.end.report) << c.what;
      }
    }
  }
}

}  // namespace
