// Shows the emulated screen and keyboard at work: mode 12 with a few of each
// drawing primitive, then the key text of every key pressed, until Esc.
#include <cstdio>
#include <string>

#include "device/system/options.h"
#include "device/screen/display.h"
#include "device/system/ends.h"
#include "device/host/host.h"
#include "device/host/keyboard.h"
#include "device/screen/textfont.h"

// One character of the adapter's 8x16 set as a four-plane pixel block in colour c.
static pixelblock glyph(uint8_t ch, int c) {
  pixelblock b = {8, 0, 16, 0};
  for (int y = 0; y < 16; ++y)
    for (int plane = 0; plane < 4; ++plane) b.push_back((c >> plane) & 1 ? textfont[ch][y] : 0);
  return b;
}

static void text(int x, int y, const std::string& s, int c) {
  for (unsigned char ch : s) {
    blockput(x, y, glyph(ch, c), 3);
    x += 8;
  }
}

static void primitives() {
  for (int i = 0; i < 8; ++i) drawline(20, 460, 20 + i * 40, 200, 9 + i % 7);
  drawline(-100, 300, 900, 250, 14);  // clipped at both edges
  for (int i = 0; i < 4; ++i) drawbox(360 + i * 8, 200 + i * 8, 620 - i * 8, 460 - i * 8, 10 + i);
  fillbox(400, 240, 580, 420, 1);
  for (int i = 0; i < 60; ++i) pixset(410 + (i * 37) % 160, 250 + (i * 53) % 160, 15);
  palset(1, 0x2a0000);  // attribute 1 a deep blue through the VGA registers
  pixelblock saved(blocksize(64, 48));
  blockget(400, 240, 463, 287, saved);
  blockput(516, 372, saved, 4);
}

// Key texts as hex bytes, with the character itself where it has one.
static std::string describe(const std::string& k) {
  std::string line;
  char hex[4];
  for (unsigned char b : k) {
    std::snprintf(hex, sizeof hex, "%02X ", b);
    line += hex;
  }
  if (k.size() == 1 && (unsigned char)k[0] >= 32) line += std::string("  ") + k;
  return line;
}

int main(int argc, char** argv) {
  aboutoptions(argc, argv,
               "usage: keys [--help | --version]\n"
               "Mode 12 with a few drawing primitives, then the key text of every key pressed,\n"
               "until Esc. Settings: the TOLM_* variables, as for minsurf (minsurf --help).\n",
               false);
  hoststart();
  scrmode(12);
  primitives();
  text(16, 16, "Keys: press any, Esc ends. \x8a\xab\xa0\xa2\xa8\xe8\xa8", 15);
  int row = 0;
  for (;;) {
    std::string k = keywait();
    if (k == "\x1b") progend();
    if (row == 8) {
      fillbox(16, 48, 340, 48 + 8 * 18, 0);
      row = 0;
    }
    text(16, 48 + row * 18, describe(k), 11);
    ++row;
  }
}
