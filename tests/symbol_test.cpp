// Text in the library's fonts: the font data, glyph blocks, and what symbol
// leaves in the frame buffer and the picture file.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "device/screen/display.h"
#include "device/system/ends.h"
#include "device/host/keyscript.h"
#include "device/system/numtext.h"
#include "lib/tolm.h"
#include "lib/tolm_internal.h"
#include "tests/support/ending.h"
#include "tests/support/readfile.h"

namespace {

// The library state as grabin leaves it on each screen, set directly.
void screenfor(int mode, int16_t fontcode) {
  setadapter(adapter::vga);
  scrmode(mode);
  tolm.nativemaxy = tolm.maxy = static_cast<int16_t>(screen.lastrow);
  tolm.charheight = mode == 2 ? 8 : 16;
  tolm.fontcode = fontcode;
  tolm.outmode = tolm.rastmode = 0;
  tolm.picchan = tolm.pencolour = tolm.penx = tolm.peny = -1;
}

struct Symbol : ::testing::Test {
  void SetUp() override { screenfor(12, 2); }
};

int at(int x, int y, int page = 0) { return screen.pages[page][y * 640 + x]; }

void text(const std::string& s, int16_t x, int16_t y, int16_t op, int16_t colour) {
  symbol(s, x, y, op, colour);
}

std::vector<uint8_t> hexrows(const char* hex) {
  std::vector<uint8_t> v;
  unsigned b;
  int n;
  while (std::sscanf(hex, " %2x%n", &b, &n) == 1) {
    v.push_back(static_cast<uint8_t>(b));
    hex += n;
  }
  return v;
}

TEST(Fonts, TellingRows) {
  struct Row { int code; const char* f8; const char* f16; };
  const Row rows[] = {
      {32, "00 00 00 00 00 00 00 00", "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00"},
      {65, "30 78 CC CC FC CC CC 00", "00 00 10 38 6C C6 C6 FE C6 C6 C6 C6 00 00 00 00"},
      {134, "DB DB 7E 18 7E DB DB 00", "00 00 D6 D6 D6 7C 38 7C D6 D6 D6 D6 00 00 00 00"},
      {197, "18 18 18 FF 18 18 18 18", "18 18 18 18 18 18 18 FF 18 18 18 18 18 18 18 18"},
      {255, "FF FF FF FF FF FF FF FF", "FF FF FF FF FF FF FF FF FF FF FF FF FF FF 81 FF"},
  };
  for (const Row& r : rows) {
    const int g = r.code - 32;
    EXPECT_EQ(std::vector<uint8_t>(font8 + 8 * g, font8 + 8 * g + 8), hexrows(r.f8)) << r.code;
    EXPECT_EQ(std::vector<uint8_t>(font16 + 16 * g, font16 + 16 * g + 16), hexrows(r.f16))
        << r.code;
  }
}

// Every code from 33 up has pixels in both fonts except the no-break space 255
// of code page 866, which the library replaces by its cursor cell anyway.
TEST(Fonts, EveryPrintableCodeHasAGlyph) {
  for (int code = 33; code <= 255; ++code) {
    const int g = code - 32;
    int bits8 = 0, bits16 = 0;
    for (int r = 0; r < 8; ++r) bits8 |= font8[8 * g + r];
    for (int r = 0; r < 16; ++r) bits16 |= font16[16 * g + r];
    EXPECT_NE(bits8, 0) << code;
    EXPECT_NE(bits16, 0) << code;
  }
}

TEST(GlyphBlock, LayoutsPerFontCode) {
  struct Row { int16_t fontcode; int code; int16_t colour; int height; int planes; };
  const Row rows[] = {
      {0, 65, 1, 8, 1},   {0, 65, 0, 8, 1},   {1, 65, 5, 16, 4},
      {2, 65, 5, 16, 4},  {2, 65, 21, 16, 4}, {2, 7, 15, 16, 4},  // below 32: blank
      {1, 255, 10, 16, 4}, {2, 255, 15, 16, 4},
  };
  for (const Row& r : rows) {
    pixelblock b(70, 0xEE);
    glyphblock(r.fontcode, r.code, b, r.colour);
    SCOPED_TRACE(testing::Message() << "font " << r.fontcode << " code " << r.code << " colour "
                                    << r.colour);
    EXPECT_EQ(b[0] | b[1] << 8, 8);
    EXPECT_EQ(b[2] | b[3] << 8, r.height);
    const int g = r.code >= 32 ? r.code - 32 : 0;
    for (int row = 0; row < r.height; ++row) {
      const uint8_t bits = r.fontcode == 2   ? font16[16 * g + row]
                           : r.fontcode == 1 ? font8[8 * g + row / 2]
                                             : font8[8 * g + row];
      for (int p = 0; p < r.planes; ++p) {
        const bool on = r.planes == 1 ? r.colour != 0 : (r.colour >> p & 1) != 0;
        EXPECT_EQ(b[4 + row * r.planes + p], on ? bits : 0) << "row " << row << " plane " << p;
      }
    }
    // Nothing written past the block.
    const size_t used = 4 + r.height * r.planes;
    for (size_t i = used; i < b.size(); ++i) EXPECT_EQ(b[i], 0xEE) << i;
  }
}

// glyphput, symbol's way to a cell, against blockput of the glyph block it
// stands for: random cells, colours (beyond 15 and negative too), actions,
// fonts with their modes, on random pages.
TEST(GlyphPut, AsBlockputOfTheGlyphBlock) {
  struct Font { int mode; int16_t fontcode; };
  const Font fonts[] = {{2, 0}, {9, 1}, {9, 2}, {12, 1}, {12, 2}};
  const int16_t colours[] = {0, 1, 5, 10, 15, 16, 21, 255, -1, -32768, 32767};
  uint32_t seed = 99;
  auto next = [&] { return seed = seed * 1664525u + 1013904223u, seed >> 8; };
  setadapter(adapter::vga);
  for (const Font& f : fonts) {
    scrmode(f.mode);
    const int rows = screen.lastrow + 1, planemask = f.mode == 2 ? 1 : 15;
    std::vector<uint8_t> page(640 * rows);
    for (auto& p : page) p = uint8_t(next() & planemask);
    for (int i = 0; i < 400; ++i) {
      const int code = next() % 256, action = next() % 5;
      const int16_t colour = colours[next() % (sizeof colours / sizeof colours[0])];
      const int height = f.fontcode == 0 ? 8 : 16, x = next() % 633, y = next() % (rows - height + 1);
      std::memcpy(screen.pages[0], page.data(), page.size());
      pageswritten();
      pixelblock b(70);
      glyphblock(f.fontcode, code, b, colour);
      blockput(x, y, b, action);
      std::vector<uint8_t> want(screen.pages[0], screen.pages[0] + page.size());
      std::memcpy(screen.pages[0], page.data(), page.size());
      pageswritten();
      const int g = code >= 32 ? code - 32 : 0;
      const uint8_t* glyph = f.fontcode == 2 ? &font16[16 * g] : &font8[8 * g];
      const int ink = f.fontcode == 0 ? colour != 0 : colour & 15;
      glyphput(x, y, glyph, f.fontcode == 2 ? 16 : 8, f.fontcode == 1 ? 2 : 1, ink, action);
      ASSERT_TRUE(std::equal(want.begin(), want.end(), screen.pages[0]))
          << "mode " << f.mode << " font " << f.fontcode << " code " << code << " colour " << colour
          << " action " << action << " at " << x << "," << y;
    }
  }
  // The cell must fit the screen, as a block must.
  scrmode(12);
  EXPECT_EQ(endreport([] { glyphput(633, 0, font16, 16, 1, 15, 3); }), "Illegal function call");
  EXPECT_EQ(endreport([] { glyphput(0, 465, font16, 16, 1, 15, 3); }), "Illegal function call");
  EXPECT_EQ(endreport([] { glyphput(632, 464, font16, 16, 1, 15, 3); }), "");
}

TEST_F(Symbol, VerticalLimits) {
  struct Row { int16_t y; bool drawn; };
  const Row rows[] = {{464, true}, {465, false}, {-1, false}, {0, true}};
  for (const Row& r : rows) {
    scrmode(12);
    text("\xdb", 100, r.y, 1, 15);  // a full cell
    const int row = r.y < 0 ? 0 : r.y;
    EXPECT_EQ(at(100, row) == 15, r.drawn) << r.y;
  }
  // charheight 8 on the 200-row screen: the last row that still fits is 192.
  screenfor(2, 0);
  text("\xdb", 0, 192, 1, 1);
  EXPECT_EQ(at(0, 199), 1);
  text("\xdb", 8, 193, 1, 1);
  EXPECT_EQ(at(8, 199), 0);
}

TEST_F(Symbol, CellsBeyondTheScreenWidthAreSkipped) {
  struct Row { int16_t x; int cells; std::vector<int> drawn; };
  const Row rows[] = {
      {600, 8, {600, 608, 616, 624, 632}},
      {-16, 3, {0}},
      {-8, 1, {}},
      {633, 1, {}},
  };
  for (const Row& r : rows) {
    scrmode(12);
    text(std::string(r.cells, '\xdb'), r.x, 10, 1, 15);
    std::vector<int> drawn;
    for (int x = 0; x < 640; x += 8)
      if (at(x, 10) == 15) drawn.push_back(x);
    EXPECT_EQ(drawn, r.drawn) << r.x;
  }
}

// The five operations on a cell over attribute 5, with colour 6; the glyph pixel
// is column 0 of row 7 of A (FE), the other pixel column 7 of that row.
TEST_F(Symbol, OperationsCombinePerPlane) {
  struct Row { int16_t op; int16_t colour; int under; int glyph; int other; };
  const Row rows[] = {
      {0, 6, 5, 9, 15},  // reverse video: 15 - colour on 15
      {1, 6, 5, 6, 0},   // opaque
      {2, 6, 5, 7, 5},   // OR
      {3, 6, 5, 3, 5},   // XOR
      {4, 6, 5, 4, 0},   // AND
      {2, 4, 1, 5, 1},   // OR of 4 over 1 gives 5
  };
  for (const Row& r : rows) {
    scrmode(12);
    fillbox(0, 0, 639, 479, r.under);
    text("A", 80, 40, r.op, r.colour);
    EXPECT_EQ(at(80, 47), r.glyph) << "op " << r.op;
    EXPECT_EQ(at(87, 47), r.other) << "op " << r.op;
    EXPECT_EQ(at(80, 39), r.under) << "above the cell";
    EXPECT_EQ(at(88, 47), r.under) << "right of the cell";
  }
}

TEST_F(Symbol, XorTwiceRestoresTheScreen) {
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x) pixset(x, y, (x * 7 + y * 3) & 15);
  std::vector<uint8_t> before(screen.pages[0], screen.pages[0] + 640 * 480);
  const std::string s = "\x86\xa8\xa7\xad\xec Hooke-Jeeves \xc5\xff";
  text(s, 101, 203, 3, 13);
  EXPECT_NE(std::memcmp(before.data(), screen.pages[0], before.size()), 0);
  text(s, 101, 203, 3, 13);
  EXPECT_EQ(std::memcmp(before.data(), screen.pages[0], before.size()), 0);
}

TEST_F(Symbol, BadOperationReportedOnlyWhenACharacterIsDrawn) {
  keyscriptset("{wait}x{wait}x{wait}x{wait}x");
  struct Row { std::string s; int16_t x, y; bool reported; };
  const Row rows[] = {
      {"", 10, 10, false},       // empty text
      {"A", 10, 470, false},     // below the last row
      {"AB", -16, 10, false},    // every cell left of the screen
      {"AB", 640, 10, false},    // every cell right of it
      {"   A", 10, 10, true},    // a blank is drawn too
  };
  for (const Row& r : rows) {
    screenfor(12, 2);
    programended e = ending([&] { text(r.s, r.x, r.y, 7, 15); });
    EXPECT_EQ(e.status != -1, r.reported) << '"' << r.s << "\" at " << r.x << ',' << r.y;
    if (r.reported) {
      EXPECT_EQ(e.status, 1);
      EXPECT_EQ(e.report, "STOP");
      EXPECT_NE(std::string(reinterpret_cast<char*>(screen.chars[6]), 80).find("symbol"),
                std::string::npos);
    }
  }
}

TEST_F(Symbol, CgaColourZero) {
  screenfor(2, 0);
  fillbox(0, 0, 639, 199, 1);
  text("A", 40, 40, 1, 0);  // opaque: a black cell
  for (int y = 40; y < 48; ++y)
    for (int x = 40; x < 48; ++x) ASSERT_EQ(at(x, y), 0) << x << ',' << y;
  fillbox(0, 0, 639, 199, 0);
  for (int x = 0; x < 640; x += 3) drawline(x, 0, x, 199, 1);
  std::vector<uint8_t> before(screen.pages[0], screen.pages[0] + 640 * 200);
  text("ABC", 40, 40, 2, 0);  // OR with nothing: unchanged
  EXPECT_EQ(std::memcmp(before.data(), screen.pages[0], before.size()), 0);
}

// Quality raster: the same cells once more in page 1, at rows scaled by
// 288 / maxy in the proportional layout.
TEST_F(Symbol, RasterGetsASecondDrawing) {
  struct Row { int16_t rastmode; int16_t y; int y2; };
  const Row rows[] = {{3, 100, 100}, {4, 100, 100}, {5, 100, 82}, {5, 333, 274}};
  for (const Row& r : rows) {
    screenfor(9, 2);
    tolm.outmode = 1;
    tolm.rastmode = r.rastmode;
    text("\xdb", 16, r.y, 1, 7);
    EXPECT_EQ(at(16, r.y, 0), 7);
    EXPECT_EQ(at(16, r.y2, 1), 7) << "rastmode " << r.rastmode << " y " << r.y;
    EXPECT_EQ(at(16, r.y2 - 1, 1), 0);
    EXPECT_EQ(at(16, r.y2 + 16, 1), 0);
    EXPECT_EQ(screen.active, 0);
    EXPECT_EQ(screen.visible, 0);
  }
}

std::string word(int v) { return intbytes(static_cast<int16_t>(v)); }

TEST_F(Symbol, PictureFileRecords) {
  const std::string path = ::testing::TempDir() + "symbol_records.gi";
  tolm.picpath = path;
  tolm.picpath.resize(40, ' ');
  tolm.picfile = path;
  ASSERT_LE(path.size(), 40u);
  int16_t mode = 8, background = 1;
  page(mode, background);
  tolm.penx = 1234;
  text("A B", 100, 50, 7, 12);  // the operation is forced to OR: no report
  EXPECT_EQ(tolm.pencolour, 12);
  EXPECT_EQ(tolm.penx, -1);
  text("C", -8, 60, 1, 12);     // same colour: no colour record; cell skipped: no record
  text("D", 8, 480, 1, 3);      // outside: nothing at all
  int16_t zero = 0;
  page(zero, background);       // closes the file
  const int16_t Y = realint(-static_cast<double>(23950.0f / 479) * 50 - 1);
  const std::string expected = word(479) + std::string(1, '\x02') + word(12 + 32001) +
                               word(-(50 * 100 + 1)) + word(Y) + "A" + word(-(50 * 116 + 1)) +
                               word(Y) + "B";
  EXPECT_EQ(readfile(path), expected);
  EXPECT_EQ(Y, -2501);
}

}  // namespace
