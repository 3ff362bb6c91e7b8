// plot: a small picture through TOLM in the output mode chosen at its menu.
// A sine curve at equal scale, segments that cross the window's edges, a few
// points; then it waits for a key. Mode 8 leaves the picture in "temp.gi"
// (see gi2svg), the quality modes leave it in the raster page.
#include <cmath>

#include "device/system/options.h"
#include "device/system/ends.h"
#include "device/host/keyboard.h"
#include "lib/tolm.h"

int main(int argc, char** argv) {
  aboutoptions(argc, argv,
               "usage: plot [--help | --version]\n"
               "A small picture in the output mode chosen at its menu; mode 8 leaves it in\n"
               "TEMP's temp.gi (gi2svg makes an SVG of it). Any key ends it.\n",
               false);
  int16_t screen = 0, font = 1, quiet = 1;
  grabin(screen, "", font, quiet);

  int16_t mode = -1, background = 1;
  page(mode, background);

  // Window 0, framed, one world unit as long across as up.
  int16_t w = 0;
  region(w, 40, 600, 20, 300, -4.0f, 4.0f, -1.5f, 1.5f, 4 | 2);

  // y = sin(2x) e^(-x^2 / 8), sampled beyond the window so that lineo clips it.
  const int16_t n = 201;
  float xs[n], ys[n];
  for (int k = 0; k < n; ++k) {
    xs[k] = static_cast<float>(-6.0 + 12.0 * k / (n - 1));
    ys[k] = static_cast<float>(std::sin(2.0 * xs[k]) * std::exp(-xs[k] * xs[k] / 8.0) * 1.8);
  }
  int16_t first = 0, last = n - 1;
  lineo(w, first, last, xs, ys, 14);

  // Axes through the origin, and two diagonals running off every edge.
  ln(w, -10, 0, 10, 0, 7);
  ln(w, 0, -10, 0, 10, 7);
  ln(w, -10, -5, 10, 5, 12);
  ln(w, -3, 3, 3, -3, 10);

  // Every tenth sample again as a point just above the curve; those outside
  // the window are not plotted.
  for (int k = 0; k < n; k += 10) psetmat(w, xs[k], ys[k] + 0.1f, 15);

  keywait();
  progend();
}
