// Single world points: matpic gives a point's whole pixel coordinates, psetmat
// plots it when it falls inside the window's rectangle.
#include <cmath>

#include "device/ends.h"
#include "lib/tolm.h"
#include "lib/tolm_internal.h"

// FIX of a real into a 16-bit integer; a value the integer cannot hold is
// an "Overflow", as for every real stored into an integer.
static int16_t fix16(double v) {
  double t = std::trunc(v);
  if (!(t >= -32768.0 && t <= 32767.0)) runerror("Overflow");
  return static_cast<int16_t>(t);
}

void matpic(const int16_t& window, const float& x, const float& y, int16_t& px, int16_t& py) {
  const windowrecord& w = openwindow(window, opmatpic);
  // The mapped value is truncated as computed, without a stop in a single.
  px = fix16(double(w.xscale) * x + w.xoff);
  py = fix16(double(w.yscale) * y + w.yoff);
}

void psetmat(const int16_t& window, const float& x, const float& y, const int16_t& colour) {
  const windowrecord& w = openwindow(window, oppsetmat);
  int16_t c = normcolour(colour);
  float px = static_cast<float>(double(w.xscale) * x + w.xoff);
  float py = static_cast<float>(double(w.yscale) * y + w.yoff);
  if (w.left <= px && px <= w.right && w.top <= py && py <= w.bottom) pointout(px, py, c);
}
