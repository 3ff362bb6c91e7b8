// The quality raster: display page 1 of mode 9 used as a bitmap of printer
// dots. Each pixel's 4-bit attribute holds up to four dots in its bits:
//   layout 3: 640 x 1050 dots, dot (X, Y) = bit Y mod 3 of pixel (X, Y div 3)
//   layout 4: 1280 x 700 dots, dot (X, Y) = bit 2 (X mod 2) + Y mod 2 of pixel (X div 2, Y div 2)
//   layout 5: 640 x 866 dots, packed as layout 3 in pixel rows 0..288
// rastersave writes the dots as a one-bit PNG, ink black on white paper.
#include "device/raster.h"

#include <png.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "device/display.h"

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
static void packrow(const uint8_t* page1, int Y, int w, std::vector<png_byte>& row) {
  std::fill(row.begin(), row.end(), 0xFF);
  for (int X = 0; X < w; ++X)
    if (dot(page1, X, Y)) row[X / 8] &= static_cast<png_byte>(~(0x80 >> (X % 8)));
}

bool rastersave(const std::string& path) {
  if (layout == 0 || screen.mode != 9) return false;
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  int w, h;
  dotspace(w, h);
  std::vector<png_byte> row((w + 7) / 8);
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!info || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, info ? &info : nullptr);
    std::fclose(f);
    return false;
  }
  png_init_io(png, f);
  png_set_IHDR(png, info, w, h, 1, PNG_COLOR_TYPE_GRAY, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int Y = 0; Y < h; ++Y) {
    packrow(screen.pages[1], Y, w, row);
    png_write_row(png, row.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return std::fclose(f) == 0;
}
