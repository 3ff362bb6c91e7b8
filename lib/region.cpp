// Windows: region opens one of the ten numbered windows on a pixel rectangle
// and stores the world-to-pixel mapping; equalscale widens the world limits so
// that a world unit is equally long on both axes.
#include <algorithm>

#include "device/screen/display.h"
#include "device/system/ends.h"
#include "lib/tolm.h"
#include "lib/tolm_internal.h"

// A divisor of equalscale that is zero: a rectangle with no width (or, when the
// x range has to be widened, no height) cannot be given an equal scale.
static double divisor(double d) {
  if (d == 0) runerror("Division by zero");
  return d;
}

void equalscale(float& xmax, float& xmin, float& ymin, float& ymax, int16_t right, int16_t left,
                int16_t bottom, int16_t top, int16_t maxy) {
  double dx = double(xmax) - xmin, dy = double(ymax) - ymin;
  // Height over width of the rectangle, a pixel row counting 480 / maxy columns.
  double k = 480.0 * (bottom - top) / divisor(double(right - left) * maxy);
  if (k * dx < dy)
    dx = dy / divisor(k);
  else
    dy = k * dx;
  double cx = (double(xmax) + xmin) * 0.5, cy = (double(ymin) + ymax) * 0.5;
  xmax = static_cast<float>(cx + dx * 0.5);
  xmin = static_cast<float>(cx - dx * 0.5);
  ymin = static_cast<float>(cy - dy * 0.5);
  ymax = static_cast<float>(cy + dy * 0.5);
}

// Fill a rectangle with colour 0 in the raster page too; in rastmode 5 its rows
// are those of the proportional layout (row * 288 div maxy).
static void rastererase(int left, int top, int right, int bottom, int maxy) {
  scrpages(1, 0);
  if (tolm.rastmode == 5) {
    top = int32_t(top) * 288 / maxy;
    bottom = int32_t(bottom) * 288 / maxy;
  }
  fillbox(left, top, right, bottom, 0);
  scrpages(0);
}

// Refuse what region cannot do; erase the old rectangle of a reopened window.
static void regioncheck(int16_t window, int16_t options, int16_t maxy) {
  if (window < 0 || window > 9) liberror(opregion, badwindownumber);
  if (tolm.outmode == 2 && (options & regionclear)) liberror(opregion, badfileoptions);
  windowrecord& w = windows[window];
  if (w.opened == 0 || (options & regionreopen)) return;
  if (!(options & regionerase) || tolm.outmode == 2) liberror(opregion, windowisopen);
  fillbox(w.left, w.top, w.right, w.bottom, 0);
  if (tolm.outmode == 1) rastererase(w.left, w.top, w.right, w.bottom, maxy);
}

static void frame(float left, float top, float right, float bottom) {
  segout(left, bottom, right, bottom, blue);
  segout(left, top, left, bottom, blue);
  segout(left, top, right, top, blue);
  segout(right, top, right, bottom, blue);
}

void region(const int16_t& window, const int16_t& xa, const int16_t& xb, const int16_t& ya,
            const int16_t& yb, const float& xmin, const float& xmax, const float& ymin,
            const float& ymax, const int16_t& options) {
  const int16_t maxy = tolm.maxy;
  regioncheck(window, options, maxy);
  windowrecord& w = windows[window];
  w.opened = 1;

  int16_t left = std::min(xa, xb), right = std::max(xa, xb);
  int16_t top = std::min(ya, yb), bottom = std::max(ya, yb);
  if (left < 0) left = 5;
  if (right > 639) right = 634;
  if (top < 0) top = 5;
  if (bottom > maxy) bottom = static_cast<int16_t>(maxy - tolm.charheight - 1);

  if (options & regionclear) fillbox(left, top, right, bottom, 0);
  if ((options & regionclear) && tolm.outmode == 1) rastererase(left, top, right, bottom, maxy);
  if (options & regionframe) frame(left, top, right, bottom);

  float x0 = xmin, x1 = xmax, y0 = ymin, y1 = ymax;
  if (options & regionequal) equalscale(x1, x0, y0, y1, right, left, bottom, top, maxy);
  if (x0 >= x1) liberror(opregion, xlimitsreversed);
  if (y0 >= y1) liberror(opregion, ylimitsreversed);

  // The mapping, each coefficient stored as a single.
  float xscale = static_cast<float>((right - left) / (double(x1) - x0));
  float xoff = static_cast<float>((left - (double(x0) + x1) * xscale + right) * 0.5);
  float yscale = static_cast<float>((top - bottom) / (double(y1) - y0));
  float yoff = static_cast<float>((top - (double(y1) + y0) * yscale + bottom) * 0.5);

  w.left = left;
  w.top = top;
  w.right = right;
  w.bottom = bottom;
  w.xmin = x0;
  w.xmax = x1;
  w.ymin = y0;
  w.ymax = y1;
  w.xoff = xoff;
  w.xscale = xscale;
  w.yoff = yoff;
  w.yscale = yscale;
}
