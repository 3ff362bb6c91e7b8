// Labelled axes: abcissa draws a horizontal axis across a window, ordinata a
// vertical one, with major ticks at round multiples of a step, a label at each,
// minor ticks between them and a title at the end of the axis.
//
// The named quantities (steps, tick values, pixel positions, limits) are singles
// and are rounded to single whenever they are set; the expressions between them
// are worked in double. Tick indices are 16-bit integers.
#include <cmath>
#include <string>

#include "device/system/ends.h"
#include "device/system/numtext.h"
#include "lib/tolm.h"
#include "lib/tolm_internal.h"

namespace {

float single(double v) { return static_cast<float>(v); }

// A quotient by a step, which underflows to zero on a range too small for singles.
double over(double a, float step) {
  if (step == 0) runerror("Division by zero");
  return a / step;
}

// The first tick index of a run of ticks k * r upward from lo (never lo itself).
int16_t firstabove(float lo, float r) { return realint(realfloor(over(lo, r) + 0.00001) + 1); }

int16_t nextindex(int16_t k, int by) {
  int n = k + by;
  if (n < -32768 || n > 32767) runerror("Overflow");
  return static_cast<int16_t>(n);
}

// 0.25 or 0.125 times the power of ten below 0.6 of the range.
float roughstep(double scale, double range) {
  return single(scale * std::pow(10.0, realfloor(std::log(0.6 * range) / std::log(10.0))));
}

// The step is brought below the given fraction of the range: the leading power
// of ten is taken off while more than twice of it remains, otherwise halved.
float reduced(float r, double fraction, double range) {
  while (fraction * range < r) {
    float d = single(std::pow(10.0, realfloor(std::log(double(r)) / std::log(10.0))));
    r = r / 2.01 > d ? single(double(r) - d) : single(r / 2.0);
  }
  return r;
}

// The automatic number of subdivisions comes from the digits of the step's
// label: the largest n in 12..2 that divides them and leaves minor intervals
// wider than mindivision; a step of 1, 2, 10, 20 ... gets 10 (thinned later).
// The vertical axis measures widths by magnitude (its scale is negative).
struct subdivision {
  int s;
  bool large;  // the digits exceed 32000
};
subdivision automatic(float r, float q, double scale, double mindivision, bool bymagnitude) {
  std::string dg = axlabel(r, q);
  if (size_t p = dg.find('E'); p != std::string::npos) dg.resize(p);
  if (size_t p = dg.find('.'); p != std::string::npos) dg.erase(p, 1);
  bool z = false;
  while (!dg.empty() && dg.back() == '0') {
    dg.pop_back();
    z = true;
  }
  float sum = single(textnum(dg) + 0.0000001);
  if (sum > 32000) return {10, true};
  int16_t M = realint(sum);
  int s = 1;
  for (int n = 12; n >= 2; --n) {
    double width = r / double(n) * scale;
    if (M % n == 0 && (bymagnitude ? std::fabs(width) : width) > mindivision) {
      s = n;
      break;
    }
  }
  if (s <= 2 && z) s = 10;
  if (s <= 1) s = 10;
  return {s, false};
}

int magnitude(int16_t subdivisions) { return realint(std::fabs(double(subdivisions))); }

// Minor intervals are halved while they are no wider than m pixels.
int thinned(int s, float r, double scale, double m, bool bymagnitude) {
  auto width = [&] { return r / double(s) * scale; };
  while (s >= 2 && (bymagnitude ? std::fabs(width()) : width()) <= m) s /= 2;
  return s;
}

int16_t textlength(const std::string& s) { return static_cast<int16_t>(s.size()); }

void label(const std::string& s, double x, double y, int16_t colour) {
  int16_t X = realint(x), Y = realint(y);
  symbol(s, X, Y, textor, colour);
}

}  // namespace

void abcissa(const int16_t& window, const float& y, const float& step, const int16_t& subdivisions,
             const std::string& title, const int16_t& colour) {
  const windowrecord& w = openwindow(window, opabcissa);
  int16_t col = normcolour(colour);
  float ya = (w.ymin <= y && y <= w.ymax) ? y : (y > w.ymax ? w.ymax : w.ymin);
  float v = single(double(w.yscale) * ya + w.yoff);
  float h1 = single(tolm.maxy / double(cgamaxy)), h2 = single(2.0 * h1);
  float xlim = single(double(w.xmax) * 0.99999988079071045);  // 1 - 2^-23
  double range = double(w.xmax) - w.xmin;

  float r;
  if (step != 0) {
    r = std::fabs(step);
  } else {
    r = roughstep(0.25, range);
    while (over(range, r) > 11) r = single(2.0 * r);
  }
  bool below = (tolm.maxy - 2 * tolm.charheight > v) != (subdivisions < 0);
  segout(w.left, v, w.right, v, col);
  if (range < r) return;

  // Labels must fit between their ticks: cw pixels per character plus a margin p.
  double cw = step > 0 ? 8 : step < 0 ? 0 : 12, p = step == 0 ? 16 : 4;
  float q;
  for (bool fits = false; !fits;) {
    q = single(r / 22.0);
    fits = true;
    for (int16_t k = firstabove(w.xmin, r); true; k = nextindex(k, 1)) {
      float t = single(double(k) * r);
      if (t > xlim) break;
      if (axlabel(t, q).size() * cw + p > double(r) * w.xscale) {
        r = single(2.0 * r);
        fits = false;
        break;
      }
    }
  }
  if (step == 0) r = reduced(r, 0.57, range);

  for (int16_t k = firstabove(w.xmin, r); true; k = nextindex(k, 1)) {
    float t = single(double(k) * r);
    if (t > xlim) break;
    float px = single(double(w.xscale) * t + w.xoff);
    segout(px, single(double(v) - h2), px, single(double(v) + h2), col);
    if (step >= 0) {
      std::string s = axlabel(t, q);
      int16_t n = textlength(s);
      double dx = n == 1 ? -8 : -4.0 * n;
      double ly = below ? double(v) + h2 + 2 : double(v) - h2 - 2 - tolm.charheight;
      label(s, dx + px, ly, col);
    }
  }
  double ty = below ? double(v) - h2 - 1 - tolm.charheight : double(v) + h2 + 1;
  label(title, double(w.right) - 8 * textlength(title), ty, col);

  int s;
  double m;
  if (subdivisions != 0) {
    s = magnitude(subdivisions);
    m = 3;
  } else {
    subdivision a = automatic(r, q, w.xscale, 5, false);
    s = a.s;
    m = a.large ? 3 : 5;
  }
  s = thinned(s, r, w.xscale, m, false);
  if (s < 2) return;
  float e = single(double(r) / s);
  for (int16_t k = firstabove(w.xmin, e); true; k = nextindex(k, 1)) {
    float t = single(double(k) * e);
    if (t > xlim) break;
    if (k % s == 0) continue;
    float px = single(double(w.xscale) * t + w.xoff);
    segout(px, single(double(v) - h1), px, single(double(v) + h1), col);
  }
}

void ordinata(const int16_t& window, const float& x, const float& step, const int16_t& subdivisions,
              const std::string& title, const int16_t& colour) {
  const windowrecord& w = openwindow(window, opordinata);
  int16_t col = normcolour(colour);
  float xa = (w.xmin < x && x < w.xmax) ? x : (x <= w.xmin ? w.xmin : w.xmax);
  float h = single(double(w.xscale) * xa + w.xoff);
  float ylim = single(double(w.ymin) * double(0.99999f));
  double range = double(w.ymax) - w.ymin;
  int16_t ch = tolm.charheight, maxy = tolm.maxy;

  float r;
  double m;
  if (step == 0) {
    r = roughstep(0.125, range);
    while (over(range, r) >= 9.9) r = single(2.0 * r);
    m = realint(2.0 * ch + maxy / 200.0);
  } else if (step > 0) {
    r = step;
    m = ch + 2;
  } else {
    r = -step;
    m = 3;
  }
  bool left = (double(h) - w.left > double(w.right) - h) != (subdivisions < 0);
  segout(h, w.top, h, w.bottom, col);
  if (range >= r)
    while (std::fabs(double(r) * w.yscale) < m) r = single(2.0 * r);
  if (step == 0) r = reduced(r, 0.45, range);
  if (std::fabs(over(w.ymax, r)) > 32000) return;
  float q = single(r / 22.0);

  for (int16_t k = realint(realfloor(over(w.ymax, r))); true; k = nextindex(k, -1)) {
    float t = single(double(k) * r);
    if (t < w.ymin) break;
    float pv = single(double(w.yscale) * t + w.yoff);
    segout(single(h - 4.8), pv, single(h + 4.8), pv, col);
    if (step >= 0 && pv > w.top && (title.empty() || pv > w.top + 1.5 * ch)) {
      std::string s = axlabel(t, q);
      double lx = left ? double(h) - 6.2 - 8 * textlength(s) : double(h) + 7.2;
      label(s, lx, double(pv) - ch + 4, col);
    }
  }
  double tx = left ? double(h) - 8 * textlength(title) - 7.2 : double(h) + 7.2;
  label(title, tx, w.top - 1, col);

  int s;
  if (subdivisions != 0) {
    s = magnitude(subdivisions);
    m = 2;
  } else {
    subdivision a = automatic(r, q, w.yscale, 2.5 * maxy / 200, true);
    s = a.s;
    m = a.large ? 2 : realint(3.1 * maxy / 200);
  }
  s = thinned(s, r, w.yscale, m, true);
  if (s < 2) return;
  float e = single(double(r) / s);
  if (std::fabs(over(w.ymax, e)) > 32000) return;
  for (int16_t k = realint(realfloor(over(w.ymax, e))); true; k = nextindex(k, -1)) {
    float t = single(double(k) * e);
    if (t < ylim) break;
    if (k % s == 0) continue;
    float pv = single(double(w.yscale) * t + w.yoff);
    segout(single(h - 2.4), pv, single(h + 2.4), pv, col);
  }
}
