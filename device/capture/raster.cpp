// The quality raster: display page 1 of mode 9 used as a bitmap of printer
// dots. Each pixel's 4-bit attribute holds up to four dots in its bits:
//   layout 3: 640 x 1050 dots, dot (X, Y) = bit Y mod 3 of pixel (X, Y div 3)
//   layout 4: 1280 x 700 dots, dot (X, Y) = bit 2 (X mod 2) + Y mod 2 of pixel (X div 2, Y div 2)
//   layout 5: 640 x 866 dots, packed as layout 3 in pixel rows 0..288
// rastersave writes the dots as a one-bit PNG, ink black on white paper, whole
// or not at all (told on standard error).
#include "device/capture/raster.h"

#include <algorithm>
#include <cstdint>

#include "device/screen/display.h"
#include "device/capture/png.h"
#include "device/capture/shotfile.h"

static int layout = 0;

void rasterlayout(int rastmode) { layout = (rastmode >= 3 && rastmode <= 5) ? rastmode : 0; }
int rasterlayoutnow() { return layout; }

static void dotspace(int& w, int& h) {
  w = layout == 4 ? 1280 : 640;
  h = layout == 3 ? 1050 : layout == 4 ? 700 : 866;
}

static bool dot(const uint8_t* page1, int X, int Y) {
  if (layout == 4) return (page1[(Y / 2) * 640 + X / 2] >> (2 * (X % 2) + Y % 2)) & 1;
  return (page1[(Y / 3) * 640 + X] >> (Y % 3)) & 1;
}

// One PNG row: bit 1 = white paper, bit 0 = a dot; MSB is the leftmost.
static void packrow(const uint8_t* page1, int Y, int w, uint8_t* row) {
  std::fill(row, row + (w + 7) / 8, 0xFF);
  for (int X = 0; X < w; ++X)
    if (dot(page1, X, Y)) row[X / 8] &= static_cast<uint8_t>(~(0x80 >> (X % 8)));
}

bool rastersave(const std::string& path) {
  if (layout == 0 || screen.mode != 9) {
    shotfailed(path, "no quality raster on the screen");
    return false;
  }
  int w, h;
  dotspace(w, h);
  std::string bytes = pnggrey1(w, h, [&](int Y, uint8_t* row) { packrow(screen.pages[1], Y, w, row); });
  if (bytes.empty()) {
    shotfailed(path, "the raster cannot be encoded");
    return false;
  }
  return shotsave(path, bytes);
}
