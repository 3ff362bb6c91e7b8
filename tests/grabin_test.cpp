// The library's start: detection, state, picture path, the banner and the
// start-up faults.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "device/screen/display.h"
#include "device/system/ends.h"
#include "device/host/keyboard.h"
#include "device/host/keyscript.h"
#include "device/sound/sound.h"
#include "lib/banner.h"
#include "lib/tolm.h"
#include "lib/tolm_internal.h"
#include "tests/support/ending.h"

namespace {

// The adapter, the environment and the key buffer outlive a test, so they are put back here; the
// rows below switch adapters and set TEMP freely.
struct Grabin : ::testing::Test {
  void SetUp() override {
    setadapter(adapter::vga);
    unsetenv("TEMP");
    keyflush();
  }
};

// Font 1 is accepted on the 16-row screens and ignored on the CGA one, so the default suits any
// screen type. Tests of the pause pass quiet as 0.
int16_t start(int16_t type, const std::string& dir = "", int16_t font = 1, int16_t quiet = 1) {
  return grabin(type, dir, font, quiet);
}

// The length is given because a screen row has no terminator; blanks and zero bytes stay in the
// result.
std::string textrow(int row) {  // 1-based row of the text screen
  return std::string(reinterpret_cast<const char*>(screen.chars[row - 1]), 80);
}

// resize both pads and cuts: "temp.gi" gains 33 blanks, and a 47-character path loses its last 7.
std::string field(std::string s) {
  s.resize(40, ' ');
  return s;
}

TEST_F(Grabin, PictureFilePath) {
  struct Row { const char* dir; const char* temp; std::string path; };
  const Row rows[] = {
      {"C:\\WORK\\", nullptr, "C:\\WORK\\temp.gi"},
      {"C:\\WORK", nullptr, "C:\\WORK\\temp.gi"},
      {"C:\\WORK", "C:\\TMP", "C:\\WORK\\temp.gi"},  // the directory wins over TEMP
      {"", nullptr, "temp.gi"},
      {"", "", "temp.gi"},
      {"", "C:\\TMP\\", "C:\\TMP\\\\temp.gi"},       // the backslash is always added
      {"", "/tmp", "/tmp\\temp.gi"},
      // Longer than 40 characters: the field is cut, the file keeps its whole name.
      {"C:\\A\\VERY\\LONG\\DIRECTORY\\NAME\\FOR\\TESTS", nullptr,
       "C:\\A\\VERY\\LONG\\DIRECTORY\\NAME\\FOR\\TESTS\\temp.gi"},
      {"", "D:\\ANOTHER\\RATHER\\LONG\\TEMPORARY\\PLACE", "D:\\ANOTHER\\RATHER\\LONG\\TEMPORARY\\PLACE\\temp.gi"},
      {"", "/tmp/x/abcdefghijklmnopqrstuvwxyz0123456789", "/tmp/x/abcdefghijklmnopqrstuvwxyz0123456789\\temp.gi"},
  };
  for (const Row& r : rows) {
    // A row without TEMP must remove it, or the value of the row before would still be in force.
    // Unset and empty are separate cases with the same result.
    if (r.temp) setenv("TEMP", r.temp, 1);
    else unsetenv("TEMP");
    start(12, r.dir);
    // The long C: directory has 39 characters, so the path has 47: the field ends right after the
    // added backslash, while picfile still has temp.gi.
    EXPECT_EQ(tolm.picpath, field(r.path)) << "dir " << r.dir;
    EXPECT_EQ(tolm.picpath.size(), 40u);
    EXPECT_EQ(tolm.picfile, r.path);
  }
}

TEST_F(Grabin, DetectsTheBestModeOfEachAdapter) {
  struct Row { adapter a; int16_t type, maxy, charheight, fontcode; };
  const Row rows[] = {
      {adapter::vga, 12, 479, 16, 2},
      {adapter::ega, 9, 349, 16, 2},
      {adapter::cga, 2, 199, 8, 0},
  };
  for (const Row& r : rows) {
    setadapter(r.a);
    // Dirty values first, so that the zeros checked below prove a reset by the start and not a
    // leftover of the previous row.
    tolm.outmode = 2;
    tolm.rastmode = 4;
    windows[3].opened = 1;
    // Type 0 asks for detection; the mode found is both returned and stored.
    EXPECT_EQ(start(0), r.type);
    EXPECT_EQ(tolm.screentype, r.type);
    EXPECT_EQ(tolm.nativemaxy, r.maxy);
    EXPECT_EQ(tolm.maxy, r.maxy);
    EXPECT_EQ(tolm.charheight, r.charheight);
    EXPECT_EQ(tolm.fontcode, r.fontcode);
    EXPECT_EQ(tolm.outmode, 0);
    EXPECT_EQ(tolm.rastmode, 0);
    EXPECT_EQ(tolm.picchan, -1);
    EXPECT_EQ(tolm.pencolour, -1);
    EXPECT_EQ(tolm.penx, -1);
    EXPECT_EQ(tolm.peny, -1);
    for (const windowrecord& w : windows) EXPECT_EQ(w.opened, 0);
    EXPECT_EQ(screen.mode, 0);  // back in text mode
  }
}

TEST_F(Grabin, FontChoice) {
  struct Row { adapter a; int16_t type, font, fontcode, charheight; };
  const Row rows[] = {
      {adapter::vga, 12, 0, 1, 16}, {adapter::vga, 12, 1, 2, 16},
      {adapter::ega, 9, 0, 1, 16},  {adapter::ega, 9, 1, 2, 16},
      {adapter::cga, 2, 7, 0, 8},   // ignored on the 200-row screen
      {adapter::cga, 2, -1, 0, 8},
  };
  for (const Row& r : rows) {
    setadapter(r.a);
    EXPECT_EQ(start(r.type, "", r.font), r.type);
    // On the 16-row screens the code is the font number plus one. The CGA screen gives 0 even for
    // 7 and -1.
    EXPECT_EQ(tolm.fontcode, r.fontcode) << "font " << r.font;
    EXPECT_EQ(tolm.charheight, r.charheight);
  }
}

TEST_F(Grabin, StartFaultsEndInTheErrorReport) {
  struct Row { adapter a; int16_t type, font; const char* reason; };
  const Row rows[] = {
      {adapter::vga, 12, 2, "\xe2\xa0\xaa\xae\xa9 \xad\xae\xac\xa5\x70 \xe8\x70\xa8\xe4\xe2\xa0"},  // такой номеp шpифта
      {adapter::ega, 9, -1, "\xe2\xa0\xaa\xae\xa9 \xad\xae\xac\xa5\x70 \xe8\x70\xa8\xe4\xe2\xa0"},
      {adapter::vga, 5, 1, "\xad\xa5\xa2\xa5\x70\xad\xeb\xa9 \xa2\xa8\xa4 \xed\xaa\x70\xa0\xad\xa0"},  // невеpный вид экpана
  };
  for (const Row& r : rows) {
    setadapter(r.a);
    // The x is held until the program waits for a key. Without it a headless wait would end with
    // status 3 and hide the status 1 expected here.
    keyscriptset("{wait}x");
    // All rows expect the same path, so it is blanked to show that this very call stored it.
    tolm.picpath = field("");
    programended e = ending([&] { start(r.type, "C:\\W", r.font); });
    EXPECT_EQ(e.status, 1) << r.type << ' ' << r.font;
    // Starts at the second column. The byte 0x70 is the Latin p, not the Cyrillic letter it
    // resembles, so retyping the text in Cyrillic would break the match.
    EXPECT_EQ(textrow(7).substr(1, 32), "\x8f\xae\xa4\xaf\x70\xae\xa3\x70\xa0\xac\xac\xa0 \xa8\xab\xa8 "
                                        "\xe4\xe3\xad\xaa\xe6\xa8\xef: grabin");
    EXPECT_NE(textrow(9).find(r.reason), std::string::npos) << textrow(9);
    EXPECT_EQ(tolm.picpath, field("C:\\W\\temp.gi"));  // stored before either check
    EXPECT_EQ(tolm.picfile, "C:\\W\\temp.gi");
  }
}

// Detection would choose 9 on this adapter; the given 12 goes through unchanged and ends the
// program.
TEST_F(Grabin, AGivenModeIsNotProbed) {
  setadapter(adapter::ega);
  programended e = ending([] { start(12); });
  EXPECT_EQ(e.status, 2);
  EXPECT_EQ(e.report, "Illegal function call");
}

TEST_F(Grabin, KeyWaitingBeforeThePauseIsConsumed) {
  keypush("q");
  EXPECT_EQ(start(12, "", 1, 0), 12);
  EXPECT_EQ(keypoll(), "");
}

TEST_F(Grabin, KeyAtThePauseEndsIt) {
  // {wait} keeps q from being taken by a poll made before the pause.
  keyscriptset("{wait}q{wait}r");
  EXPECT_EQ(start(9, "", 1, 0), 9);
  EXPECT_EQ(screen.mode, 0);
}

// No key: the pause lasts until at most one note of the second melody is left
// (about five seconds of music), and leaves the rest playing.
TEST_F(Grabin, PauseEndsWithTheMelody) {
  // The sleep also keeps the script unfinished, since a headless wait on a used-up script ends the
  // program.
  keyscriptset("{sleep 60000}q");  // a key that comes far too late
  EXPECT_EQ(start(12, "", 1, 0), 12);
  EXPECT_LE(musqueue(), 1);
  EXPECT_EQ(keypoll(), "");
}

TEST(Logorow, OnePlaneOnTheCgaScreenFourElsewhere) {
  for (int16_t maxy : {199, 349, 479}) {
    for (int row = 0; row < 8; ++row) {
      // 0xEE is neither 0 nor 255, so a plane that logorow leaves alone can be told from one it
      // has written.
      pixelblock b(162, 0xEE);
      logorow(b, row, maxy);
      // The block starts with width and height, low byte first; then come 35 bytes a plane, 8
      // pixels to a byte, which makes the 280.
      EXPECT_EQ(b[0] | b[1] << 8, 280);
      EXPECT_EQ(b[2] | b[3] << 8, 1);
      const int planes = maxy == 199 ? 1 : 4;
      for (int p = 0; p < 4; ++p)
        for (int i = 0; i < 35; ++i) {
          // A mark byte holds one column of eight rows, top row in the high bit. Row 2 tests 0x20,
          // and a set bit fills 8 pixels across.
          const int want = p >= planes ? 0xEE : (bannermark[i] & (0x80 >> row)) ? 255 : 0;
          EXPECT_EQ(b[4 + 35 * p + i], want) << maxy << " row " << row << " cell " << i;
        }
    }
  }
}

// The banner as grabin draws it, checked before the return to text mode.
struct Banner : ::testing::TestWithParam<int> {
  void SetUp() override {
    setadapter(adapter::vga);
    const int type = GetParam();
    tolm.screentype = static_cast<int16_t>(type);
    tolm.charheight = -1;
    tolm.outmode = 0;
    scrmode(type);
    // Read only after scrmode, which sets the last row for the mode.
    tolm.nativemaxy = static_cast<int16_t>(screen.lastrow);
    tolm.fontcode = type == 2 ? 0 : type == 9 ? 2 : 1;
    pixelblock block(162);
    bannerdraw(block, 1);
    on = type == 2 ? 1 : 15;
  }
  int on = 15;
  // All three modes are 640 pixels wide, so one stride serves them.
  int at(int x, int y) const { return screen.pages[0][y * 640 + x]; }
};

TEST_P(Banner, ThreeNestedFrames) {
  // In mode 12 m is 478 and mid 239. The frames are 5 pixels thick and start 10 apart, at 1, 11
  // and 21.
  const int m = tolm.nativemaxy - 1, mid = m / 2;
  // Mode 2 has a single colour, so any drawn pixel reads as 1 there.
  auto c = [&](int colour) { return GetParam() == 2 ? (colour != 0) : colour; };
  for (int k = 0; k < 5; ++k) {
    EXPECT_EQ(at(k + 1, mid), c(15)) << k;
    EXPECT_EQ(at(638 - k, mid), c(15));
    EXPECT_EQ(at(320, k + 1), c(15));
    EXPECT_EQ(at(320, m - k), c(15));
    EXPECT_EQ(at(k + 11, mid), c(9));
    EXPECT_EQ(at(320, m - k - 10), c(9));
    EXPECT_EQ(at(k + 21, mid), c(12));
    EXPECT_EQ(at(618 - k, mid), c(12));
    EXPECT_EQ(at(k + 6, mid), 0);  // gaps between the frames
    EXPECT_EQ(at(k + 16, mid), 0);
  }
  EXPECT_EQ(at(0, mid), 0);
  EXPECT_EQ(at(639, mid), 0);
  EXPECT_EQ(at(320, tolm.nativemaxy), 0);
  EXPECT_EQ(at(26, mid), 0);
}

// Each scan line i of the mark is the mark row i div h at 195 - 2i div h,
// XOR-ed onto the blank screen, OR-ed once more 2 pixels to the left.
TEST_P(Banner, MarkRowsSlantedAndDrawnTwice) {
  // The height of one mark row in scan lines: 9, 6 or 3 for last rows 479, 349 and 199.
  const int h = tolm.nativemaxy / 50;
  const int top = GetParam() == 2 ? 76 : GetParam() == 9 ? 133 : 182;
  auto cell = [](int row, int x) {
    // The bounds come first because x runs past both ends of the mark, where x / 8 would leave the
    // table.
    return x >= 0 && x < 280 && (bannermark[x / 8] & (0x80 >> row)) != 0;
  };
  for (int y = top - 2; y < top + 8 * h + 2; ++y) {
    for (int x = 150; x < 500; ++x) {
      int want = 0;
      const int i = y - top;
      if (i >= 0 && i < 8 * h) {
        // In mode 12 the left edge moves from 195 at i = 0 to 180 at i = 71.
        const int x0 = 195 - (2 * i) / h;
        want = (cell(i / h, x - x0) || cell(i / h, x - x0 + 2)) ? on : 0;
      }
      ASSERT_EQ(at(x, y), want) << "x " << x << " y " << y;
    }
  }
}

// The first cell of each line: its glyph in the line's colour on the
// background, in the banner font of the screen.
TEST_P(Banner, TextRows) {
  const int type = GetParam();
  struct Line { int x, y, colour; uint8_t first; };
  const Line lines[3] = {
      {108, type == 2 ? 121 : type == 9 ? 213 : 292, 14, 'T'},
      {272, type == 2 ? 159 : type == 9 ? 287 : 397, 11, 0x93},
      {280, type == 2 ? 137 : type == 9 ? 241 : 331, 14, 0x82},
  };
  const int rows = type == 2 ? 8 : 16;
  for (const Line& l : lines) {
    // One row above and one below the glyph are included and must be blank.
    for (int r = -1; r <= rows; ++r) {
      for (int c = 0; c < 8; ++c) {
        bool bit = false;
        if (r >= 0 && r < rows) {
          const int g = l.first - 32;
          // The fonts begin at character 32, so 'T' is glyph 52. Mode 12 doubles the 8-row font: r
          // = 15 reads byte 8 * 52 + 7.
          const uint8_t bits = type == 9 ? font16[16 * g + r] : type == 12 ? font8[8 * g + r / 2]
                                                                            : font8[8 * g + r];
          bit = (bits & (0x80 >> c)) != 0;
        }
        const int want = bit ? (type == 2 ? 1 : l.colour) : 0;
        ASSERT_EQ(at(l.x + c, l.y + r), want) << "line at " << l.y << " row " << r << " col " << c;
      }
    }
  }
  // SetUp does not assign maxy, so this checks what bannerdraw leaves there.
  EXPECT_EQ(tolm.maxy, tolm.nativemaxy);
}

// The expected positions treat any type other than 2 and 9 as 12; another mode would need its own
// numbers in the tests above.
INSTANTIATE_TEST_SUITE_P(Screens, Banner, ::testing::Values(2, 9, 12));

}  // namespace
