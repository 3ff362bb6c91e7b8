// The output stage: every segment and point of the library, in screen pixel
// coordinates, goes to the screen and then, by outmode, into the picture file
// (pen-travel records) or into the quality raster in display page 1.
#include <cmath>
#include <cstdlib>

#include "device/screen/display.h"
#include "device/system/numtext.h"
#include "lib/tolm_internal.h"

// --- picture file -----------------------------------------------------------

// One coordinate in file units: nearest(v * scale), clamped to 0..top. The clamp
// is done on the real first, so that a product beyond the 16-bit range is cut
// to the file's edge instead of overflowing.
static int16_t fileunit(double v, double scale, int top) {
  double u = v * scale;
  if (u < 0) u = 0;
  if (u > top) u = top;
  return realint(u);
}

static int16_t filex(float x) { return fileunit(x, 50.0, 31999); }
static int16_t filey(float y) { return fileunit(y, tolm.fileyscale, 23999); }

// Squared distance of the pen from a file point: 16-bit differences, real sum.
static float pendistance(int16_t X, int16_t Y) {
  int16_t dx = static_cast<int16_t>(tolm.penx - X);
  int16_t dy = static_cast<int16_t>(tolm.peny - Y);
  return static_cast<float>(double(dx) * dx + double(dy) * dy);
}

static void pencolour(int16_t colour) {
  if (colour == tolm.pencolour) return;
  putcolourrecord(colour);
  tolm.pencolour = colour;
}

static void recordsegment(float x1, float y1, float x2, float y2, int16_t colour) {
  pencolour(colour);
  int16_t X1 = filex(x1), Y1 = filey(y1), X2 = filex(x2), Y2 = filey(y2);
  float d1 = pendistance(X1, Y1);
  if (d1 != 0) {
    float d2 = pendistance(X2, Y2);
    if (d2 < d1) {  // start at the end nearer to the pen; a tie keeps the order
      std::swap(X1, X2);
      std::swap(Y1, Y2);
    }
    if (d2 != 0) putmoverecord(X1, Y1);
  }
  putdrawrecord(X2, Y2);
  tolm.penx = X2;
  tolm.peny = Y2;
}

static void recordpoint(float x, float y, int16_t colour) {
  pencolour(colour);
  int16_t X = filex(x), Y = filey(y);
  if (X != tolm.penx || Y != tolm.peny) putmoverecord(X, Y);
  putdrawrecord(X, Y);
  tolm.penx = X;
  tolm.peny = Y;
}

// --- quality raster -----------------------------------------------------------
//
// Page 1 of mode 9 holds the dots in the bits of its pixel attributes:
//   rastmode 3, 5: dot (X, Y) is bit Y mod 3 of pixel (X, Y div 3)
//   rastmode 4:    dot (X, Y) is bit 2 (X mod 2) + Y mod 2 of pixel (X div 2, Y div 2)
// A dot is set or cleared by a read-modify-write of that one pixel.

static void rasterbit(int px, int py, int bit, bool set) {
  if (px < 0 || px > 639 || py < 0 || py > 349) return;  // no pixel of page 1 holds it
  int a = pixget(px, py);
  pixset(px, py, set ? (a | bit) : (a & ~bit & 15));
}

static void plotdot3(int X, int Y, bool set) {
  if (Y < 0) return;
  rasterbit(X, Y / 3, 1 << (Y % 3), set);
}

// One dot in the current layout; rastmode 5 doubles it downwards.
static void plotdot(int X, int Y, bool set) {
  switch (tolm.rastmode) {
    case 3: plotdot3(X, Y, set); break;
    case 4:
      if (X < 0 || Y < 0) return;
      rasterbit(X / 2, Y / 2, 1 << (2 * (X % 2) + Y % 2), set);
      break;
    case 5:
      plotdot3(X, Y, set);
      plotdot3(X, Y + 1, set);
      break;
  }
}

// FIX: truncation towards zero (held inside int range; the callers' values are
// pixel coordinates of windows on the screen).
static int fixint(double v) {
  double t = std::trunc(v);
  if (!(t > -1e9)) t = -1e9;
  if (t > 1e9) t = 1e9;
  return static_cast<int>(t);
}

// The dot of a segment end for the current layout.
static void segmentdot(float x, float y, int& X, int& Y) {
  switch (tolm.rastmode) {
    case 4:
      X = fixint(double(x) * 2);
      Y = fixint(double(y) * 2);
      break;
    case 5: {
      float f = static_cast<float>(864.0 / tolm.maxy);
      X = fixint(x);
      Y = fixint(double(y) * f);
      break;
    }
    default:
      X = fixint(x);
      Y = fixint(double(y) * 3);
  }
}

// The dots from one end to the other, both ends included, walking the major axis.
static void rasterwalk(int X1, int Y1, int X2, int Y2, bool set) {
  int cx = X1, cy = Y1;
  int ax = std::abs(X2 - X1), ay = std::abs(Y2 - Y1);
  int sx = (X2 > X1) - (X2 < X1), sy = (Y2 > Y1) - (Y2 < Y1);
  bool steep = false;
  if (ax < ay) {
    std::swap(ax, ay);
    steep = true;
  }
  int e = 2 * ay - ax;
  for (int i = 0; i <= ax; ++i) {
    plotdot(cx, cy, set);
    while (e >= 0) {
      if (steep) cx += sx; else cy += sy;
      e -= 2 * ax;
    }
    if (steep) cy += sy; else cx += sx;
    e += 2 * ay;
  }
}

// --- the operations -------------------------------------------------------------

void segout(float x1, float y1, float x2, float y2, int16_t colour) {
  drawline(std::trunc(x1), std::trunc(y1), std::trunc(x2), std::trunc(y2), colour, -1);
  if (tolm.outmode == 0) return;
  if (tolm.outmode == 2) {
    recordsegment(x1, y1, x2, y2, colour);
    return;
  }
  int X1, Y1, X2, Y2;
  segmentdot(x1, y1, X1, Y1);
  segmentdot(x2, y2, X2, Y2);
  if (X1 == X2 && Y1 == Y2) {
    pointout(x2, y2, colour);
    return;
  }
  scrpages(1, 0);
  rasterwalk(X1, Y1, X2, Y2, colour != 0);
  scrpages(0);
}

void pointout(float x, float y, int16_t colour) {
  pixset(fixint(x), fixint(y), colour);
  if (tolm.outmode == 0) return;
  if (tolm.outmode == 2) {
    recordpoint(x, y, colour);
    return;
  }
  scrpages(1, 0);
  bool set = colour > 0;
  if (tolm.rastmode == 5) {
    int X = fixint(x), Y = fixint(double(y) / tolm.maxy * 864);
    plotdot3(X, Y, set);
    plotdot3(X, Y + 1, set);
  } else {
    int X, Y;
    segmentdot(x, y, X, Y);
    plotdot(X, Y, set);
  }
  scrpages(0, 0);
}
