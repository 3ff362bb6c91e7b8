// Lines in world coordinates: ln draws one segment, lineo a polyline or its
// points. Segments are clipped to the window's world limits in single
// precision (every variable a single), first in y, then in x, and handed
// to the output stage in pixel coordinates. Each step is worked out in double
// and kept as a single, as every real expression of the library.
#include <cstdlib>
#include <utility>

#include "device/system/ends.h"
#include "lib/tolm.h"
#include "lib/tolm_internal.h"

// Clip (x1, y1)-(x2, y2) to the window's limits; false when nothing is left.
// A segment that only touches the limits from outside is dropped.
static float share(float t, float a, float b) {  // t a + (1 - t) b
  return static_cast<float>(double(t) * a + (1.0 - t) * b);
}
static float part(float lim, float a, float b) {  // (lim - a) / (b - a)
  return static_cast<float>((double(lim) - a) / (double(b) - a));
}

static bool clip(const windowrecord& w, float& x1, float& y1, float& x2, float& y2) {
  if (y1 > y2) {
    std::swap(x1, x2);
    std::swap(y1, y2);
  }
  if (!(y2 <= w.ymax && y1 >= w.ymin)) {
    if (y1 >= w.ymax || y2 <= w.ymin) return false;
    float t = part(w.ymax, y2, y1);
    if (t > 0 && t < 1) {
      x2 = share(t, x1, x2);
      y2 = w.ymax;
    }
    t = part(w.ymin, y2, y1);
    if (t > 0 && t < 1) {
      x1 = share(t, x1, x2);
      y1 = w.ymin;
    }
  }
  if (x1 > x2) {
    std::swap(x1, x2);
    std::swap(y1, y2);
  }
  if (!(x1 >= w.xmin && x2 <= w.xmax)) {
    if (x1 >= w.xmax || x2 <= w.xmin) return false;
    float t = part(w.xmin, x2, x1);
    if (t > 0 && t < 1) {
      y1 = share(t, y1, y2);
      x1 = w.xmin;
    }
    t = part(w.xmax, x2, x1);
    if (t > 0 && t < 1) {
      y2 = share(t, y1, y2);
      x2 = w.xmax;
    }
  }
  return true;
}

static float mapcolumn(const windowrecord& w, float x) {
  return static_cast<float>(w.xoff + double(w.xscale) * x);
}
static float maprow(const windowrecord& w, float y) {
  return static_cast<float>(w.yoff + double(w.yscale) * y);
}

static void clippedsegment(const windowrecord& w, float x1, float y1, float x2, float y2,
                           int16_t colour) {
  if (!clip(w, x1, y1, x2, y2)) return;
  segout(mapcolumn(w, x1), maprow(w, y1), mapcolumn(w, x2), maprow(w, y2), colour);
}

void ln(const int16_t& window, const float& x1, const float& y1, const float& x2, const float& y2,
        const int16_t& colour) {
  int16_t c = normcolour(colour);
  const windowrecord& w = openwindow(window, opln);
  clippedsegment(w, x1, y1, x2, y2, c);
}

// |v| of a 16-bit integer; -32768 has none ("Overflow").
static int16_t abs16(int16_t v) {
  if (v == -32768) runerror("Overflow");
  return static_cast<int16_t>(v < 0 ? -v : v);
}

void lineo(const int16_t& window, int16_t& first, int16_t& last, const float* xs, const float* ys,
           const int16_t& colour) {
  const windowrecord& w = openwindow(window, oplineo);
  int16_t c = normcolour(colour);
  if (abs16(first) >= abs16(last)) return;
  if (first < 0 || last < 0) {
    first = abs16(first);
    last = abs16(last);
    for (int k = first; k <= last; ++k) {
      if (w.xmin < xs[k] && xs[k] < w.xmax && w.ymin < ys[k] && ys[k] < w.ymax)
        pointout(mapcolumn(w, xs[k]), maprow(w, ys[k]), c);
    }
    return;
  }
  for (int k = first + 1; k <= last; ++k) clippedsegment(w, xs[k - 1], ys[k - 1], xs[k], ys[k], c);
}
