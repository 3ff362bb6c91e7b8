// The library's error report cell by cell against a model of the text screen,
// for every operation code (and some that name none) and every reason, reached
// from each graphics mode; the snapshot taken while it waits, and the end.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "device/screen/cp866.h"
#include "device/screen/display.h"
#include "device/system/ends.h"
#include "device/host/keyboard.h"
#include "device/host/keyscript.h"
#include "device/sound/sound.h"
#include "device/system/settings.h"
#include "lib/tolm_internal.h"
#include "tests/support/ending.h"
#include "tests/support/setting.h"

namespace {

// CP866 bytes of a UTF-8 literal.
std::string cp(const char* utf8) {
  // The loop has no step of its own: utf8next moves i past each character it reads, so every
  // character, of one byte or more, gives one byte of output.
  const std::string s = utf8;
  std::string out;
  for (std::size_t i = 0; i < s.size();) out += static_cast<char>(cp866byte(static_cast<char32_t>(utf8next(s, i))));
  return out;
}

// Indexed by operation code less one: code 1 is page, code 11 is lineo.
const char* const operations[] = {"page",  "region", "editlin", "symbol",   "grabin", "ln",
                                  "matpic", "psetmat", "abcissa", "ordinata", "lineo"};
// Indexed by reason less one, so the order matters. The lower-case p in these words is the Latin
// letter, as in the library's texts; a Cyrillic one would convert to another byte and fail the
// comparison.
const char* const reasons[] = {
    "этот pежим в данной веpсии не поддеpживается",
    "некоppектный номеp окна",
    "окно уже откpыто",
    "длина <= 0",
    "невеpный номеp опеpации",
    "невеpный вид экpана",
    "окно не откpыто",
    "левый пpедел по оси абцисс больше или pавен пpавому",
    "нижний пpедел по оси оpдинат больше или pавен веpхнему",
    "такой номеp шpифта не поддеpживается",
    "установленный адаптеp не CGA, EGA, VGA",
    "некоppектные паpаметpы пpи записи инфоpмации в файл",
};

struct cells {
  uint8_t ch[25][80];
  int bg[25][80];   // background of every cell
  int fg[25][80];   // foreground of written cells, -1 for the blanks of the clearing
  cells() {
    for (int r = 0; r < 25; ++r)
      for (int c = 0; c < 80; ++c) ch[r][c] = ' ', bg[r][c] = 0, fg[r][c] = -1;
  }
  // Row and col count from 1. Nothing wraps, so a text must end by column 80; the spaces inside it
  // count as written and get its colours.
  void put(int row, int col, const std::string& s, int f, int b) {
    for (unsigned char x : s) {
      ch[row - 1][col - 1] = x, fg[row - 1][col - 1] = f, bg[row - 1][col - 1] = b;
      ++col;
    }
  }
};

cells report(int op, int reason) {
  cells m;
  m.put(1, 1, "TOLM v.7.0", 15, 1);
  m.put(5, 28, cp("Ошибка обpащения к библиотеке!"), 12, 0);
  const std::string label = cp("Подпpогpамма или функция: ");
  m.put(7, 2, label, 4, 0);
  // The name starts where the label ends, counted in converted bytes, one to a cell: 2 + 26 =
  // column 28. Codes outside 1 to 11 get the unknown text.
  m.put(7, 2 + static_cast<int>(label.size()), op >= 1 && op <= 11 ? operations[op - 1] : cp("? неопознана ?"), 12, 0);
  const std::string why = cp("Пpичина ошибки: "), text = cp(reasons[reason - 1]) + "!";
  m.put(9, 2, why, 4, 0);
  m.put(9, 2 + static_cast<int>(why.size()), text, 12, 0);
  m.put(24, 1, "Press any key to stop", 10, 0);
  return m;
}

// One line per row with the trailing blanks cut, so an empty row is a bare newline. Row 25 is
// empty too, as the picture is taken before STOP is written.
std::string snapshot(const cells& m) {
  std::string out;
  for (int r = 0; r < 25; ++r) {
    std::string line = cp866utf8(std::string_view(reinterpret_cast<const char*>(m.ch[r]), 80), true);
    while (!line.empty() && line.back() == ' ') line.pop_back();
    out += line + "\n";
  }
  return out;
}

TEST(LibErrorModel, EveryOperationAndReasonFromEveryMode) {
  soundhandclock(true);
  // A writable array, because mkdtemp puts the directory's real name over the X's.
  char tmpl[] = "/tmp/liberrormodelXXXXXX";
  const std::string dir = mkdtemp(tmpl);
  const setting shots("TOLM_SHOTS", dir);
  setadapter(adapter::vga);
  const int ops[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, -1, 100};
  const int modes[] = {12, 9, 2};
  int turn = 0;
  for (int op : ops)
    for (int reason = 1; reason <= 12; ++reason) {
      // Twelve reasons are a multiple of three modes, so each operation starts again at mode 12
      // and meets every mode four times, while a given reason keeps its mode: reason 5 comes from
      // mode 9.
      const int mode = modes[turn++ % 3];
      scrmode(mode);
      // Leaves something on the page, so that the blank cells expected below show that the report
      // cleared it.
      fillbox(0, 0, 639, 100, 5);
      keyflush();
      keypush("q");  // typed ahead: the drain takes it
      keyscriptset("{shot report}x");
      const programended e = ending([&] { liberror(static_cast<int16_t>(op), static_cast<int16_t>(reason)); });
      const std::string where = "operation " + std::to_string(op) + " reason " + std::to_string(reason) +
                                " from mode " + std::to_string(mode);
      EXPECT_EQ(e.report, "STOP") << where;
      EXPECT_EQ(e.status, 1) << where;
      EXPECT_EQ(screen.mode, 0) << where;

      const cells m = report(op, reason);
      std::ifstream in(dir + "/report.txt", std::ios::binary);
      std::stringstream shot;
      shot << in.rdbuf();
      EXPECT_EQ(shot.str(), snapshot(m)) << where;
      // Removed each time so that a run which writes no snapshot can't pass on the previous one's,
      // and so that rmdir finds the directory empty.
      std::remove((dir + "/report.txt").c_str());
      std::remove((dir + "/report.png").c_str());

      // The cells after the end: the report, and STOP on the line below the prompt.
      for (int r = 0; r < 25; ++r)
        for (int c = 0; c < 80; ++c) {
          // Row 25 holds STOP, which the model lacks; it is checked after the loops.
          if (r == 24) continue;
          const std::string at = where + " row " + std::to_string(r + 1) + " column " + std::to_string(c + 1);
          ASSERT_EQ(screen.chars[r][c], m.ch[r][c]) << at;
          ASSERT_EQ(screen.attrs[r][c] >> 4, m.bg[r][c]) << at;
          // Blanks left by the clearing hold -1: their background is compared, their foreground is
          // not.
          if (m.fg[r][c] >= 0) {
            ASSERT_EQ(screen.attrs[r][c] & 15, m.fg[r][c]) << at;
          }
        }
      EXPECT_EQ(std::string(reinterpret_cast<const char*>(screen.chars[24]), 4), "STOP") << where;
      // The report wrote in several colours; the end must leave grey on black.
      EXPECT_EQ(screen.textfg, 7) << where;
      EXPECT_EQ(screen.textbg, 0) << where;
    }
  rmdir(dir.c_str());
}

}  // namespace
