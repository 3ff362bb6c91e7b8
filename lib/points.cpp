// Single world points: matpic gives a point's whole pixel coordinates, psetmat
// plots it when it falls inside the window's rectangle.
#include <cmath>

#include "device/system/ends.h"
#include "device/system/numtext.h"
#include "lib/tolm.h"
#include "lib/tolm_internal.h"

// FIX of a mapped value computed in single precision: rounded once into a
// single, then truncated into a 16-bit integer. A value the integer cannot hold
// is an "Overflow", as for every real stored into an integer.
static int16_t fixsingle(double v) {
  if (!(std::fabs(v) < 65536.0)) runerror("Overflow");  // far beyond, or not a number
  double t = realfix(static_cast<float>(v));
  if (!(t >= -32768.0 && t <= 32767.0)) runerror("Overflow");
  return static_cast<int16_t>(t);
}

void matpic(const int16_t& window, const float& x, const float& y, int16_t& px, int16_t& py) {
  const windowrecord& w = openwindow(window, opmatpic);
  px = fixsingle(double(w.xscale) * x + w.xoff);
  py = fixsingle(double(w.yscale) * y + w.yoff);
}

void psetmat(const int16_t& window, const float& x, const float& y, const int16_t& colour) {
  const windowrecord& w = openwindow(window, oppsetmat);
  int16_t c = normcolour(colour);
  float px = static_cast<float>(double(w.xscale) * x + w.xoff);
  float py = static_cast<float>(double(w.yscale) * y + w.yoff);
  if (w.left <= px && px <= w.right && w.top <= py && py <= w.bottom) pointout(px, py, c);
}
