// The library's start-up banner with its melodies, then a page of its text:
// each text operation in both fonts over a striped ground, and the whole
// character set 32..255. Any key ends it.
#include <cstdint>
#include <string>

#include "device/system/options.h"
#include "device/screen/display.h"
#include "device/system/ends.h"
#include "device/host/keyboard.h"
#include "lib/tolm.h"
#include "lib/tolm_internal.h"

static void text(const std::string& s, int x, int y, int op, int colour) {
  const int16_t tx = static_cast<int16_t>(x), ty = static_cast<int16_t>(y);
  const int16_t top = static_cast<int16_t>(op), tcolour = static_cast<int16_t>(colour);
  symbol(s, tx, ty, top, tcolour);
}

// Two stripes of ground under each line, so that OR, XOR and AND show what
// they do with what is already there.
static void ground(int x, int y, int rows) {
  fillbox(x, y, x + 119, y + rows - 1, 1);
  fillbox(x + 120, y, x + 255, y + rows - 1, 4);
}

// One column of the page in the font the library uses now.
static void column(int x, int y, int step, const char* fontname) {
  static const char* const ops[5] = {"0 reverse  ", "1 opaque   ", "2 OR       ", "3 XOR      ",
                                     "4 AND      "};
  text(fontname, x, y, 1, 15);
  for (int op = 0; op < 5; ++op) {
    const int row = y + step * (op + 1);
    ground(x, row, tolm.charheight);
    text(std::string(ops[op]) + "\x92\xa5\xaa\xe1\xe2 Text", x, row, op, 14);  // "Текст"
  }
  for (int r = 0; r < 7; ++r) {
    std::string line;
    for (int c = 0; c < 32; ++c) line += static_cast<char>(32 + 32 * r + c);
    text(line, x, y + step * (7 + r), 1, 15);
  }
}

int main(int argc, char** argv) {
  aboutoptions(argc, argv,
               "usage: banner [--help | --version]\n"
               "The library's start-up banner with its melodies, then a page of its text in both\n"
               "fonts and the character set 32..255. Any key ends it. Settings: the TOLM_*\n"
               "variables, as for minsurf (minsurf --help).\n",
               false);
  const int16_t detect = 0, font = 1, sound = 0;
  const int16_t type = grabin(detect, "", font, sound);
  int16_t mode = 0;
  const int16_t background = 0;
  page(mode, background);

  const int step = tolm.charheight + (tolm.maxy > 349 ? 6 : tolm.maxy > 199 ? 2 : 3);
  if (type == 2) {
    column(40, 8, step, "8x8");
  } else {
    // The example looks into the library state to show both fonts on one page.
    tolm.fontcode = 2;
    column(40, 8, step, "8x16");
    tolm.fontcode = 1;
    column(344, 8, step, "8x8 doubled");
    tolm.fontcode = static_cast<int16_t>(font + 1);
  }
  keywait();
  progend();
}
