// The start-up banner: a mark of 35 x 8 cells, three nested frames, three lines
// of text and a melody.
#include "lib/banner.h"

#include "device/system/numtext.h"
#include "device/sound/sound.h"
#include "lib/texts.h"
#include "lib/tolm.h"
#include "lib/tolm_internal.h"

// The mark: a catenoid seen from the side, the surface of least area between two
// circles. One byte per column, bit 7 the top row:
//   ##...............................##
//   #.######...................######.#
//   #.......###################.......#
//   #.................................#
//   #.................................#
//   #.......###################.......#
//   #.######...................######.#
//   ##...............................##
const uint8_t bannermark[35] = {
    0xFF, 0x81, 0x42, 0x42, 0x42, 0x42, 0x42, 0x42, 0x24, 0x24, 0x24, 0x24,
    0x24, 0x24, 0x24, 0x24, 0x24, 0x24, 0x24, 0x24, 0x24, 0x24, 0x24, 0x24,
    0x24, 0x24, 0x24, 0x42, 0x42, 0x42, 0x42, 0x42, 0x42, 0x81, 0xFF};

static void putword(pixelblock& block, int at, int value) {
  block[at] = static_cast<uint8_t>(value & 0xFF);
  block[at + 1] = static_cast<uint8_t>(value >> 8 & 0xFF);
}

// Mark row 0..7 as a block 280 pixels wide and one row high: each mark cell is
// 8 pixels, all set or all clear. Four equal planes (colour 15) on the 16-colour
// screens, one plane on the 200-row screen.
void logorow(pixelblock& block, int row, int16_t nativemaxy) {
  const int mask = 0x80 >> row;
  const int planes = nativemaxy == cgamaxy ? 1 : 4;
  putword(block, 0, 280);
  putword(block, 2, 1);
  for (int i = 0; i < 35; ++i) {
    const uint8_t cell = (bannermark[i] & mask) ? 255 : 0;
    for (int p = 0; p < planes; ++p) block[4 + 35 * p + i] = cell;
  }
}

// Nearest integer, halves to even, of a single-precision constant times an integer.
static int16_t scaledrow(float factor, int16_t rows, double minus = 0.0) {
  return realint(static_cast<double>(factor) * rows - minus);
}

// The mark: h scan lines per mark row, slanted 2 pixels to the left per mark
// row, drawn with XOR and again 2 pixels further left with OR.
static void bannermarkdraw(pixelblock& block) {
  const int h = tolm.nativemaxy / 50;
  const int top = scaledrow(0.38f, tolm.nativemaxy);
  for (int i = 0; i < 8 * h; ++i) {
    if (i % h == 0) logorow(block, i / h, tolm.nativemaxy);
    blockput(195 - (2 * i) / h, top + i, block, 4);
    blockput(193 - (2 * i) / h, top + i, block, 0);
  }
}

// Three frames, each 5 pixels thick, 10 pixels apart.
static void bannerframes() {
  const int m = tolm.nativemaxy - 1;
  for (int k = 0; k <= 4; ++k) {
    drawbox(k + 1, k + 1, 638 - k, m - k, white);
    drawbox(k + 11, k + 11, 628 - k, m - k - 10, lightblue);
    drawbox(k + 21, k + 21, 618 - k, m - k - 20, lightred);
  }
}

// A line placed to look centred: the Russian one starts at x.
static void bannertext(libtext text, int16_t x, int16_t y, int16_t colour) {
  symbol(libtextof(text), centredat(text, x, 8), y, textor, colour);
}

void bannerdraw(pixelblock& block, int16_t quiet) {
  fillbox(0, 0, 639, tolm.nativemaxy, black);
  tolm.maxy = tolm.nativemaxy;
  bannermarkdraw(block);
  bannerframes();
  if (quiet == 0) musplay("T90O3MBL16GGGGGAL8BB<E>C<B>");
  bannertext(bannertitletext, 108, scaledrow(0.61f, tolm.maxy), yellow);
  bannertext(bannerline2text, 272, scaledrow(0.85f, tolm.maxy, 10.0), lightcyan);
  bannertext(bannerline3text, 280, scaledrow(0.69f, tolm.maxy), yellow);
}
