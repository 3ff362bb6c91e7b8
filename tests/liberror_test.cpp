// The library's error report, read back from the text cells cell by cell.
#include <gtest/gtest.h>

#include <string>

#include "device/screen/display.h"
#include "device/system/ends.h"
#include "device/host/keyboard.h"
#include "device/host/keyscript.h"
#include "device/sound/sound.h"
#include "device/system/settings.h"
#include "lib/tolm.h"
#include "lib/tolm_internal.h"
#include "tests/support/setting.h"

namespace {

std::string cells(int row, int col, int n) {
  return std::string(reinterpret_cast<const char*>(screen.chars[row - 1]) + col - 1, n);
}
int fg(int row, int col) { return screen.attrs[row - 1][col - 1] & 15; }
int bg(int row, int col) { return screen.attrs[row - 1][col - 1] >> 4; }

// A written text: its bytes at (row, col), all in one colour pair.
struct span {
  int row, col;
  std::string text;
  int fg, bg;
};

const std::string title = "TOLM v.7.0";
const std::string headline =
    "\x8e\xe8\xa8\xa1\xaa\xa0 \xae\xa1p\xa0\xe9\xa5\xad\xa8\xef \xaa \xa1\xa8\xa1\xab\xa8\xae\xe2\xa5\xaa\xa5!";
const std::string oplabel =
    "\x8f\xae\xa4\xafp\xae\xa3p\xa0\xac\xac\xa0 \xa8\xab\xa8 \xe4\xe3\xad\xaa\xe6\xa8\xef: ";
const std::string reasonlabel = "\x8fp\xa8\xe7\xa8\xad\xa0 \xae\xe8\xa8\xa1\xaa\xa8: ";
const std::string unknown = "? \xad\xa5\xae\xaf\xae\xa7\xad\xa0\xad\xa0 ?";
const std::string prompt = "Press any key to stop";

struct LibError : ::testing::Test {
  void SetUp() override {
    soundhandclock(true);  // the beeps take no time
    keyflush();
    keyscriptset("{wait}x");  // the key pressed once the report waits
  }
  // Run the report; it must stop the program after the key.
  static void report(int16_t op, int16_t reason) {
    try {
      liberror(op, reason);
      ADD_FAILURE() << "liberror returned";
    } catch (const programended& e) {
      EXPECT_EQ(e.status, 1);
      EXPECT_EQ(e.report, "STOP");
    }
    EXPECT_TRUE(keyscriptdone()) << "the wait took the key pressed after the report";
  }
  // Every cell of the screen: the spans given, blank black elsewhere, except
  // the STOP line that the stop adds on row 25.
  static void expectscreen(const std::vector<span>& spans) {
    std::string want[25];
    int wantfg[25][80], wantbg[25][80];
    for (int r = 0; r < 25; ++r) {
      want[r] = std::string(80, ' ');
      for (int c = 0; c < 80; ++c) wantfg[r][c] = 7, wantbg[r][c] = 0;
    }
    for (const span& s : spans)
      for (std::size_t i = 0; i < s.text.size(); ++i) {
        want[s.row - 1][s.col - 1 + i] = s.text[i];
        wantfg[s.row - 1][s.col - 1 + i] = s.fg;
        wantbg[s.row - 1][s.col - 1 + i] = s.bg;
      }
    for (int r = 1; r <= 24; ++r) {
      EXPECT_EQ(cells(r, 1, 80), want[r - 1]) << "row " << r;
      for (int c = 1; c <= 80; ++c) {
        if (want[r - 1][c - 1] == ' ') continue;  // blanks: their colour is the clear's
        EXPECT_EQ(fg(r, c), wantfg[r - 1][c - 1]) << "row " << r << " col " << c;
        EXPECT_EQ(bg(r, c), wantbg[r - 1][c - 1]) << "row " << r << " col " << c;
      }
    }
    EXPECT_EQ(cells(25, 1, 5), "STOP ");
  }
};

TEST_F(LibError, ReportOfEditlinLengthFromAGraphicsMode) {
  scrmode(12);
  pixset(1, 1, 5);
  report(3, 4);
  EXPECT_EQ(screen.mode, 0);
  expectscreen({
      {1, 1, title, 15, 1},
      {5, 28, headline, 12, 0},
      {7, 2, oplabel, 4, 0},
      {7, 28, "editlin", 12, 0},
      {9, 2, reasonlabel, 4, 0},
      {9, 18, "\xa4\xab\xa8\xad\xa0 <= 0!", 12, 0},
      {24, 1, prompt, 10, 0},
  });
  // The screen was cleared black: a blank cell far from every text.
  EXPECT_EQ(bg(15, 40), 0);
  EXPECT_EQ(screen.textfg, 7);
}

TEST_F(LibError, OperationNamesAndReasons) {
  struct row {
    int16_t op, reason;
    std::string name, reasontext;
  } rows[] = {
      {5, 11, "grabin",
       "\xe3\xe1\xe2\xa0\xad\xae\xa2\xab\xa5\xad\xad\xeb\xa9 \xa0\xa4\xa0\xaf\xe2\xa5p \xad\xa5 CGA, EGA, VGA"},
      {2, 8, "region",
       "\xab\xa5\xa2\xeb\xa9 \xafp\xa5\xa4\xa5\xab \xaf\xae \xae\xe1\xa8 \xa0\xa1\xe6\xa8\xe1\xe1 "
       "\xa1\xae\xab\xec\xe8\xa5 \xa8\xab\xa8 p\xa0\xa2\xa5\xad \xafp\xa0\xa2\xae\xac\xe3"},
      {11, 7, "lineo", "\xae\xaa\xad\xae \xad\xa5 \xae\xe2\xaap\xeb\xe2\xae"},
      {1, 1, "page",
       "\xed\xe2\xae\xe2 p\xa5\xa6\xa8\xac \xa2 \xa4\xa0\xad\xad\xae\xa9 \xa2\xa5p\xe1\xa8\xa8 \xad\xa5 "
       "\xaf\xae\xa4\xa4\xa5p\xa6\xa8\xa2\xa0\xa5\xe2\xe1\xef"},
      {12, 2, unknown, "\xad\xa5\xaa\xaepp\xa5\xaa\xe2\xad\xeb\xa9 \xad\xae\xac\xa5p \xae\xaa\xad\xa0"},
      {0, 3, unknown, "\xae\xaa\xad\xae \xe3\xa6\xa5 \xae\xe2\xaap\xeb\xe2\xae"},
      {-1, 5, unknown, "\xad\xa5\xa2\xa5p\xad\xeb\xa9 \xad\xae\xac\xa5p \xae\xaf\xa5p\xa0\xe6\xa8\xa8"},
  };
  for (const row& r : rows) {
    SetUp();
    report(r.op, r.reason);
    SCOPED_TRACE(r.name);
    expectscreen({
        {1, 1, title, 15, 1},
        {5, 28, headline, 12, 0},
        {7, 2, oplabel, 4, 0},
        {7, 28, r.name, 12, 0},
        {9, 2, reasonlabel, 4, 0},
        {9, 18, r.reasontext + "!", 12, 0},
        {24, 1, prompt, 10, 0},
    });
  }
}

// In English (TOLM_LANG=en) the report keeps its rows, colours and columns; the
// headline keeps its middle. A bad text operation reports itself from symbol.
TEST_F(LibError, InEnglish) {
  const setting english("TOLM_LANG", "en");
  struct row {
    int16_t op, reason;  // op 0: symbol with the text operation 7
    std::string name, reasontext;
  } rows[] = {
      {0, 0, "symbol", "wrong operation number"},
      {1, 1, "page", "this mode is not supported in this version"},
      {2, 2, "region", "wrong window number"},
      {2, 3, "region", "the window is already open"},
      {3, 4, "editlin", "length <= 0"},
      {4, 5, "symbol", "wrong operation number"},
      {5, 6, "grabin", "wrong type of screen"},
      {11, 7, "lineo", "the window is not open"},
      {2, 8, "region", "left limit of the x axis is greater than or equal to the right one"},
      {2, 9, "region", "lower limit of the y axis is greater than or equal to the upper one"},
      {5, 10, "grabin", "this font number is not supported"},
      {5, 11, "grabin", "the adapter installed is not CGA, EGA or VGA"},
      {2, 12, "region", "wrong parameters for writing to the file"},
      {12, 1, "? unknown ?", "this mode is not supported in this version"},
  };
  for (const row& r : rows) {
    SetUp();
    SCOPED_TRACE(r.name + ": " + r.reasontext);
    if (r.op == 0) {
      scrmode(12);
      tolm.maxy = 479, tolm.charheight = 16;  // a VGA page, as grabin and page leave it
      try {
        symbol("x", 8, 8, 7, 15);
        ADD_FAILURE() << "symbol took the text operation 7";
      } catch (const programended& e) {
        EXPECT_EQ(e.status, 1);
      }
    } else {
      report(r.op, r.reason);
    }
    expectscreen({
        {1, 1, title, 15, 1},
        {5, 28, "Error in a call to the library!", 12, 0},
        {7, 2, "Routine or function: ", 4, 0},
        {7, 23, r.name, 12, 0},
        {9, 2, "Reason: ", 4, 0},
        {9, 10, r.reasontext + "!", 12, 0},
        {24, 1, prompt, 10, 0},
    });
    for (int row = 1; row <= 25; ++row)
      for (unsigned char c : cells(row, 1, 80)) EXPECT_LT(c, 0x80) << "row " << row << ": not English";
  }
}

TEST_F(LibError, TheLatinPIsStoredWhereTheTextsHaveIt) {
  report(9, 2);
  // "некоppектный": the two er letters are 0x70, not 0xE0.
  EXPECT_EQ(cells(9, 22, 2), "pp");
  EXPECT_EQ(cells(7, 6, 1), "p");  // "Подпpогpамма"
  EXPECT_EQ(cells(7, 28, 7), "abcissa");
}

TEST_F(LibError, TypedAheadKeysDoNotEndTheReport) {
  keypush("a");
  keypush("\r");
  keypush(std::string("\0\x44", 2));
  report(6, 7);
  EXPECT_EQ(keypoll(), "");
  EXPECT_EQ(cells(7, 28, 2), "ln");
}

TEST_F(LibError, BeepsThreeTimes) {
  double t0 = soundtime();
  report(4, 5);
  EXPECT_NEAR(soundtime() - t0, 3 * beepunits / 400.0, 1e-9);
}

}  // namespace
