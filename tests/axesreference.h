// A second, separate working of the axes: the number texts, the label texts,
// the window mapping and the ticks and labels of both axes, written out again
// from the rules alone, so that the library can be checked against it on many
// windows and values. Every named real is a single, set by rounding the double
// in which its expression was worked out.
#pragma once
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace ref {

// The conversion of a real to a 16-bit integer ran out of range.
struct overflow {};

// A NaN fails both comparisons, so the negated test throws for it as well. The range is checked
// after rounding: 32767.4 becomes 32767 and passes, while 32767.5 becomes 32768 and throws.
inline int16_t nearest(double v) {
  double r = std::nearbyint(v);  // the default rounding: halves to even
  if (!(r >= -32768 && r <= 32767)) throw overflow{};
  return static_cast<int16_t>(r);
}

// Display text of a real with at most K significant digits; marker E or D.
inline std::string display(double v, int K, char marker) {
  // The first place is a blank unless the value is negative, so axlabel has to strip it before it
  // counts or compares characters.
  std::string sign = v < 0 ? "-" : " ";
  double a = std::fabs(v);
  if (a == 0) return " 0";
  // The exact decimal expansion: d.ddd...e±x with enough digits for any double.
  static char buf[1200];
  std::snprintf(buf, sizeof buf, "%.1000e", a);
  std::string s(buf);
  size_t epos = s.find('e');
  int exp10 = std::atoi(s.c_str() + epos + 1);
  std::string digits = s.substr(0, 1) + s.substr(2, epos - 2);
  std::string m = digits.substr(0, K);
  // Rounding looks only at the first dropped decimal digit and carries through a run of nines. If
  // every kept digit was a nine, the text restarts as 1 followed by zeros and the exponent grows
  // by one.
  if (digits[K] >= '5') {
    int i = K - 1;
    while (i >= 0 && m[i] == '9') m[i--] = '0';
    if (i < 0) {
      m = "1" + std::string(K - 1, '0');
      exp10 += 1;
    } else {
      m[i] += 1;
    }
  }
  while (m.size() > 1 && m.back() == '0') m.pop_back();
  // With trailing zeros gone, P is the number of digits before the decimal point. For 0.0002f, m
  // is "2" and exp10 is -4, so e = -4 and P = -3: three zeros follow the point, giving ".0002".
  int n = static_cast<int>(m.size());
  int e = exp10 - (n - 1);  // exponent of the last digit
  int P = n + e;
  std::string body;
  // Plain notation needs both the last digit's exponent and the digits before the point to stay
  // within K. With K = 7, 1e7 has P = 8 and becomes "1E+07", whereas 1e-7 has e = -7 and P = -6
  // and stays ".0000001".
  if (std::abs(e) <= K && P <= K) {
    if (P >= n) body = m + std::string(P - n, '0');
    else if (P > 0) body = m.substr(0, P) + "." + m.substr(P);
    else body = "." + std::string(-P, '0') + m;
  } else {
    body = m.substr(0, 1);
    if (n > 1) body += "." + m.substr(1);
    int x = e + n - 1;
    char t[16];
    std::snprintf(t, sizeof t, "%02d", std::abs(x));
    body += std::string(1, marker) + (x < 0 ? "-" : "+") + t;
  }
  return sign + body;
}
inline std::string display(float v) { return display(double(v), 7, 'E'); }
inline std::string displaydouble(double v) { return display(v, 16, 'D'); }

// The number a text starts with.
inline double number(const std::string& text) {
  // Blanks, tabs and line ends are dropped wherever they stand, so digits on either side of one
  // read as a single number.
  std::string t;
  for (char c : text)
    if (c != ' ' && c != 9 && c != 10 && c != 13) t += c;
  std::string n;
  size_t i = 0;
  if (i < t.size() && (t[i] == '+' || t[i] == '-')) n += t[i++];
  bool point = false, digits = false;
  for (; i < t.size(); ++i) {
    if (t[i] >= '0' && t[i] <= '9') n += t[i], digits = true;
    else if (t[i] == '.' && !point) n += t[i], point = true;
    else break;
  }
  // A text without digits counts as zero, which also covers the empty string that stepdigits can
  // return.
  if (!digits) return 0;
  // Either exponent letter is rewritten as "e", since strtod does not take the D that
  // displaydouble writes. A letter with no digits after it is ignored.
  if (i < t.size() && (t[i] == 'E' || t[i] == 'e' || t[i] == 'D' || t[i] == 'd')) {
    std::string x;
    size_t j = i + 1;
    if (j < t.size() && (t[j] == '+' || t[j] == '-')) x += t[j++];
    std::string xd;
    while (j < t.size() && t[j] >= '0' && t[j] <= '9') xd += t[j++];
    if (!xd.empty()) n += "e" + x + xd;
  }
  return std::strtod(n.c_str(), nullptr);
}

inline std::string trimmed(std::string s) {
  while (!s.empty() && s.front() == ' ') s.erase(0, 1);
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}
inline bool endswith(const std::string& s, const std::string& tail) {
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// The label text of a tick value.
inline std::string axlabel(float value, float precision) {
  std::string lab = trimmed(display(value));
  std::string sgn;
  if (value < 0) {
    sgn = "-";
    lab.erase(0, 1);
  }
  std::string expo;
  int ev = 0;
  if (size_t p = lab.find('E'); p != std::string::npos) {
    expo = lab.substr(p);
    ev = nearest(number(expo.substr(1)));
    lab = lab.substr(0, p);
  }
  int fd = 0;
  if (size_t p = lab.find('.'); p != std::string::npos) {
    fd = static_cast<int>(lab.size() - p - 1);
    lab.erase(p, 1);
  }
  // Only texts of six or more digits are repaired, so short labels keep their digits.
  if (lab.size() > 5) {
    std::string rep;
    if (endswith(lab, "9999") || endswith(lab, "9998") || endswith(lab, "99997") ||
        endswith(lab, "999996")) {
      // Adding 10 minus the last digit turns that digit into 0 and sends a carry leftwards.
      // "9999999" becomes "10000000", one digit longer; fd stays 7, so the label ends up as "1".
      int carry = nearest(10 - (lab.back() - '0'));
      for (int i = static_cast<int>(lab.size()) - 1; i >= 0; --i) {
        int dgt = lab[i] - '0' + carry;
        carry = dgt / 10;
        rep.insert(rep.begin(), char('0' + dgt % 10));
      }
      if (carry) rep.insert(rep.begin(), '1');
    }
    // A tail just above a round number needs no carry, only a zero for its last digit: .3000001
    // has the digits "3000001", which become "3000000" and later ".3".
    if (lab.find("000") != std::string::npos &&
        (endswith(lab, "0001") || endswith(lab, "0002") || endswith(lab, "00003")))
      rep = lab.substr(0, lab.size() - 1) + "0";
    if (!rep.empty()) lab = rep;
  }
  // A mantissa has one digit before its point, so more than fd + 1 digits means the carry added
  // one. For 9.999999E+07 the digits become "10000000" with fd = 6; the point moves one place and
  // the exponent becomes "E8", written without plus sign or padding.
  if (!expo.empty() && static_cast<int>(lab.size()) - 1 > fd) {
    fd += 1;
    ev += 1;
    expo = ev == 0 ? "" : "E" + std::to_string(ev);
  }
  if (fd > 0) {
    std::string out;
    bool kept = false, nonzero = false;
    int cnt = 0;
    // Walks from the last digit, with cnt digits already passed. Zeros at the end of the fraction
    // are dropped, zeros before the point are kept, and the point is written only if some fraction
    // digit survived.
    for (int i = static_cast<int>(lab.size()) - 1; i >= 0; --i, ++cnt) {
      char c = lab[i];
      if (c != '0') nonzero = true;
      if (c == '0' && !nonzero && cnt < fd) continue;
      std::string piece(1, c);
      if (cnt == fd && kept) piece += ".";
      out = piece + out;
      kept = true;
    }
    if (cnt == fd) out = "." + out;
    lab = out;
  }
  lab = sgn + lab + expo;
  std::string shorter = displaydouble(number(lab));
  if (!shorter.empty() && shorter.front() == ' ') shorter.erase(0, 1);
  // On equal length the double's text wins. That is how -1e-17 becomes "-1D-17" instead of
  // "-1E-17", both six characters long.
  if (lab.size() >= shorter.size()) lab = shorter;
  // The repaired text must agree with the value both relatively and within the given precision,
  // otherwise the unrepaired text is used. Zero skips the relative test because it would divide by
  // zero.
  double got = number(lab), want = value;
  if ((value != 0 && std::fabs((got - want) / want) > double(7e-6f)) ||
      std::fabs(got - want) >= precision)
    lab = trimmed(display(value));
  return lab;
}

// A window as opened, with its mapping.
struct window {
  int16_t left, top, right, bottom;
  float xmin, ymax, xmax, ymin;
  float xoff, xscale, yoff, yscale;
};

// The window that opening pixels xa..xb x ya..yb on world xmin..xmax x ymin..ymax
// gives (options 4: equal scale).
inline window opened(int16_t xa, int16_t xb, int16_t ya, int16_t yb, float xmin, float xmax,
                     float ymin, float ymax, bool equal, int16_t maxy, int16_t charheight) {
  window w{};
  w.left = std::min(xa, xb), w.right = std::max(xa, xb);
  w.top = std::min(ya, yb), w.bottom = std::max(ya, yb);
  // A corner off the screen is moved to a fixed inset, not to the screen edge: a negative left
  // becomes 5, not 0.
  if (w.left < 0) w.left = 5;
  if (w.right > 639) w.right = 634;
  if (w.top < 0) w.top = 5;
  if (w.bottom > maxy) w.bottom = maxy - charheight - 1;
  if (equal) {
    double dx = double(xmax) - xmin, dy = double(ymax) - ymin;
    // Scales are equal when dy = k * dx. Whichever extent is too small is widened about its
    // centre, so no part of the requested range is lost. For 400 by 300 pixels with maxy 479, k is
    // about 0.752, and a range of 10 by 1 becomes 10 by 7.52.
    double k = 480.0 * (w.bottom - w.top) / (double(w.right - w.left) * maxy);
    if (k * dx < dy) dx = dy / k;
    else dy = k * dx;
    double cx = (double(xmax) + xmin) * 0.5, cy = (double(ymin) + ymax) * 0.5;
    xmax = float(cx + dx * 0.5), xmin = float(cx - dx * 0.5);
    ymin = float(cy - dy * 0.5), ymax = float(cy + dy * 0.5);
  }
  w.xmin = xmin, w.xmax = xmax, w.ymin = ymin, w.ymax = ymax;
  w.xscale = float((w.right - w.left) / (double(xmax) - xmin));
  // The offset is averaged over both edges, so the rounding error of the single-precision scale is
  // shared between them. Pixels 100..500 for 0..10 give scale 40 and offset (100 - 400 + 500) / 2
  // = 100.
  w.xoff = float((w.left - (double(xmin) + xmax) * w.xscale + w.right) * 0.5);
  // Rows grow downwards while y grows upwards, so yscale is negative; callers that compare a
  // height in pixels take its magnitude.
  w.yscale = float((w.top - w.bottom) / (double(ymax) - ymin));
  w.yoff = float((w.top - (double(ymax) + ymin) * w.yscale + w.bottom) * 0.5);
  return w;
}

// What an axis hands on: segments (pixel reals) and texts, in order.
struct call {
  // Selects which fields count: x1 to y2 for a segment, or text, x, y and operation for a text.
  // The colour belongs to both.
  bool segment;
  float x1, y1, x2, y2;
  std::string text;
  int16_t x, y, operation;
  int16_t colour;
};
struct drawing {
  // The order matters, because records carries the pen position and colour from one call to the
  // next.
  std::vector<call> calls;
  bool overflowed = false;  // the program stopped with "Overflow" after these
};

struct screenrows {
  int16_t maxy, charheight;
};

inline int16_t colourused(int16_t colour, int16_t maxy) {
  // Above 199 rows only the low four bits count, so 23 becomes 7. Otherwise only the sign is kept.
  if (maxy > 199) return colour & 15;
  return colour > 0 ? 1 : colour < 0 ? -1 : 0;
}

// A 16-bit loop index: one more than k, "Overflow" past the range.
inline int16_t up(int16_t k) {
  if (k == 32767) throw overflow{};
  return int16_t(k + 1);
}
inline int16_t down(int16_t k) {
  if (k == -32768) throw overflow{};
  return int16_t(k - 1);
}
inline int16_t index(double v) { return nearest(std::floor(v)); }

// 10^INT(LOG(x) / LOG(10)), in double.
inline double decade(double x) { return std::pow(10.0, std::floor(std::log(x) / std::log(10.0))); }

// The common reduction of an automatic step while limit < r.
inline void reduce(float& r, double limit) {
  // Takes off the leading power of ten while r is more than 2.01 times that power, otherwise
  // halves. With r = 2 and limit 1.5 the power is 1 and 2 / 2.01 is below it, so r becomes 1.
  while (limit < r) {
    float d = float(decade(r));
    if (r / 2.01 > d) r = float(double(r) - d);
    else r = float(r / 2.0);
  }
}

// Digits of the step for the automatic subdivisions: the text of axlabel(r, q)
// before any "E", without its point and trailing zeros; z tells whether zeros went.
inline std::string stepdigits(float r, float q, bool& z) {
  std::string dg = axlabel(r, q);
  if (size_t p = dg.find('E'); p != std::string::npos) dg = dg.substr(0, p);
  if (size_t p = dg.find('.'); p != std::string::npos) dg.erase(p, 1);
  z = false;
  while (!dg.empty() && dg.back() == '0') dg.pop_back(), z = true;
  return dg;
}

// Emits the axis line, then each major tick followed by its label, then the title, then the minor
// ticks. An early return or an overflow leaves the calls made so far in the drawing, so a step
// wider than the range yields the line alone.
inline drawing abcissa(const window& w, screenrows sr, float y, float step, int16_t subdivisions,
                       const std::string& title, int16_t colour) {
  drawing out;
  auto seg = [&](double x1, double y1, double x2, double y2, int16_t c) {
    out.calls.push_back({true, float(x1), float(y1), float(x2), float(y2), "", 0, 0, 0, c});
  };
  auto sym = [&](const std::string& s, int16_t x, int16_t yy, int16_t c) {
    out.calls.push_back({false, 0, 0, 0, 0, s, x, yy, 2, c});
  };
  try {
    int16_t col = colourused(colour, sr.maxy);
    float ya = (w.ymin <= y && y <= w.ymax) ? y : (y > w.ymax ? w.ymax : w.ymin);
    float v = float(double(w.yscale) * ya + w.yoff);
    float h1 = float(sr.maxy / 199.0), h2 = float(2.0 * h1);
    // For a positive xmax this limit lies just below it, which keeps a tick off the right edge:
    // with xmax 10, the multiple at 10 is past the limit.
    float xlim = float(double(w.xmax) * double(0.99999988f));
    double range = double(w.xmax) - w.xmin;
    float r;
    if (step != 0) {
      r = std::fabs(step);
    } else {
      r = float(0.25 * decade(0.6 * range));
      while (range / r > 11) r = float(2.0 * r);
    }
    // The inequality works as an exclusive or: negative subdivisions swap the label side, and the
    // title always takes the other one.
    bool below = (sr.maxy - 2 * sr.charheight > v) != (subdivisions < 0);
    seg(w.left, v, w.right, v, col);
    if (range < r) return out;
    // These set the pixels a step must span: 12 per character plus 16 for an automatic step, 8 per
    // character plus 4 for a given one, and just 4 for a negative step, which has no labels.
    int wch = step > 0 ? 8 : step < 0 ? 0 : 12;
    int p = step == 0 ? 16 : 4;
    float q;
    // One label that does not fit doubles the step and restarts the scan, since the tick values
    // and their texts change with it. The precision q is left from the fitted step and is not
    // recomputed after reduce below.
    for (bool again = true; again;) {
      again = false;
      q = float(r / 22.0);
      // Starts at the first multiple beyond xmin. The small addition makes a quotient that
      // rounding left just under a whole number count as that number, so xmin itself gets no tick.
      // For xmin -3 and step 1 the first k is -2.
      for (int16_t k = index(w.xmin / double(r) + 0.00001) + 1;; k = up(k)) {
        float t = float(double(k) * r);
        if (!(t <= xlim)) break;
        if (double(axlabel(t, q).size()) * wch + p > double(r) * w.xscale) {
          r = float(2.0 * r);
          again = true;
          break;
        }
      }
    }
    if (step == 0) reduce(r, 0.57 * range);
    for (int16_t k = index(w.xmin / double(r) + 0.00001) + 1;; k = up(k)) {
      float t = float(double(k) * r);
      if (!(t <= xlim)) break;
      float px = float(double(w.xscale) * t + w.xoff);
      seg(px, double(v) - h2, px, double(v) + h2, col);
      if (step >= 0) {
        std::string s = axlabel(t, q);
        int n = static_cast<int>(s.size());
        int dx = n == 1 ? -8 : -4 * n;
        int16_t x = nearest(dx + double(px));
        int16_t yy = below ? nearest(double(v) + h2 + 2) : nearest(double(v) - h2 - 2 - sr.charheight);
        sym(s, x, yy, col);
      }
    }
    {
      int16_t x = int16_t(w.right - 8 * int(title.size()));
      int16_t yy = below ? nearest(double(v) - h2 - 1 - sr.charheight) : nearest(double(v) + h2 + 1);
      sym(title, x, yy, col);
    }
    int s, m;  // s is a 16-bit integer: the magnitude of -32768 does not fit
    if (subdivisions != 0) {
      s = nearest(std::fabs(double(subdivisions))), m = 3;
    } else {
      bool z;
      std::string dg = stepdigits(r, q, z);
      float sum = float(number(dg) + 0.0000001);
      if (sum > 32000) {
        s = 10, m = 3;
      } else {
        // Takes the largest divisor of the step's digits, from 12 down, whose intervals are wider
        // than 5 pixels. A step of 2 gives 2 intervals, but 20 also reads as "2" with a zero
        // removed, so it is raised to 10.
        int M = nearest(sum);
        s = 1;
        for (int n = 12; n >= 2; --n)
          if (M % n == 0 && (double(r) / n) * w.xscale > 5) {
            s = n;
            break;
          }
        if (s <= 2 && z) s = 10;
        if (s <= 1) s = 10;
        m = 5;
      }
    }
    while (s >= 2 && (double(r) / s) * w.xscale <= m) s /= 2;
    // The halving above drops remainders, so 10 goes to 5, 2 and then 1; reaching 1 means there is
    // no room for minor ticks.
    if (s < 2) return out;
    float e = float(double(r) / s);
    for (int16_t k = index(w.xmin / double(e) + 0.00001) + 1;; k = up(k)) {
      float t = float(double(k) * e);
      if (!(t <= xlim)) break;
      // Multiples of s fall on major ticks and are skipped; the remainder is zero for negative
      // multiples too.
      if (k % s != 0) {
        float px = float(double(w.xscale) * t + w.xoff);
        seg(px, double(v) - h1, px, double(v) + h1, col);
      }
    }
  } catch (const overflow&) {
    out.overflowed = true;
  }
  return out;
}

// Works like abcissa but counts ticks downwards from ymax and includes both ends of the range. The
// step is fitted by height alone, before reduce, and q is taken from the final step.
inline drawing ordinata(const window& w, screenrows sr, float x, float step, int16_t subdivisions,
                        const std::string& title, int16_t colour) {
  drawing out;
  auto seg = [&](double x1, double y1, double x2, double y2, int16_t c) {
    out.calls.push_back({true, float(x1), float(y1), float(x2), float(y2), "", 0, 0, 0, c});
  };
  auto sym = [&](const std::string& s, int16_t xx, int16_t y, int16_t c) {
    out.calls.push_back({false, 0, 0, 0, 0, s, xx, y, 2, c});
  };
  try {
    int16_t col = colourused(colour, sr.maxy);
    float xa = (w.xmin < x && x < w.xmax) ? x : (x <= w.xmin ? w.xmin : w.xmax);
    float h = float(double(w.xscale) * xa + w.xoff);
    float ylim = float(double(w.ymin) * double(0.99999f));
    double range = double(w.ymax) - w.ymin;
    float r;
    int m;
    if (step == 0) {
      r = float(0.125 * decade(0.6 * range));
      while (range / r >= 9.9) r = float(2.0 * r);
      m = nearest(2 * sr.charheight + sr.maxy / 200.0);
    } else if (step > 0) {
      r = step, m = sr.charheight + 2;
    } else {
      r = -step, m = 3;
    }
    bool leftside = (h - w.left > w.right - h) != (subdivisions < 0);
    seg(h, w.top, h, w.bottom, col);
    // A step wider than the range is not enlarged, but drawing continues: on 0..10 with step 20
    // the tick at 0 still appears.
    if (range >= r)
      while (std::fabs(double(r) * w.yscale) < m) r = float(2.0 * r);
    if (step == 0) reduce(r, 0.45 * range);
    // Checked before index converts the quotient, so a far-off range ends quietly with just the
    // axis line instead of throwing overflow.
    if (std::fabs(w.ymax / double(r)) > 32000) return out;
    float q = float(r / 22.0);
    for (int16_t k = index(w.ymax / double(r));; k = down(k)) {
      float t = float(double(k) * r);
      if (!(t >= w.ymin)) break;
      float pv = float(double(w.yscale) * t + w.yoff);
      seg(double(h) - 4.8, pv, double(h) + 4.8, pv, col);
      // A title needs space at the top, so labels then start more than 1.5 character heights below
      // it: with the top at 50 and characters 16 high, below row 74.
      if (step >= 0 && pv > w.top && (title.empty() || pv > w.top + 1.5 * sr.charheight)) {
        std::string s = axlabel(t, q);
        int16_t y = nearest(double(pv) - sr.charheight + 4);
        int16_t xx = leftside ? nearest(double(h) - 6.2 - 8.0 * s.size()) : nearest(double(h) + 7.2);
        sym(s, xx, y, col);
      }
    }
    {
      // In a window whose top is row 0 this gives -1, and records then leaves the title out.
      int16_t y = int16_t(w.top - 1);
      int16_t xx = leftside ? nearest(double(h) - 8.0 * title.size() - 7.2) : nearest(double(h) + 7.2);
      sym(title, xx, y, col);
    }
    int s, mm;
    if (subdivisions != 0) {
      s = nearest(std::fabs(double(subdivisions))), mm = 2;
    } else {
      bool z;
      std::string dg = stepdigits(r, q, z);
      float sum = float(number(dg) + 0.0000001);
      if (sum > 32000) {
        s = 10, mm = 2;
      } else {
        int M = nearest(sum);
        s = 1;
        for (int n = 12; n >= 2; --n)
          if (M % n == 0 && std::fabs((double(r) / n) * w.yscale) > 2.5 * sr.maxy / 200) {
            s = n;
            break;
          }
        if (s <= 2 && z) s = 10;
        if (s <= 1) s = 10;
        mm = nearest(3.1 * sr.maxy / 200);
      }
    }
    while (s >= 2 && std::fabs((double(r) / s) * w.yscale) <= mm) s /= 2;
    if (s < 2) return out;
    float e = float(double(r) / s);
    // The minor step is smaller than the major one, so its index can pass the limit even when the
    // major index did not. Major ticks and title are already drawn by then.
    if (std::fabs(w.ymax / double(e)) > 32000) return out;
    for (int16_t k = index(w.ymax / double(e));; k = down(k)) {
      float t = float(double(k) * e);
      if (!(t >= ylim)) break;
      if (k % s != 0) {
        float pv = float(double(w.yscale) * t + w.yoff);
        seg(double(h) - 2.4, pv, double(h) + 2.4, pv, col);
      }
    }
  } catch (const overflow&) {
    out.overflowed = true;
  }
  return out;
}

// The picture-file bytes that a drawing adds after the header, from the pen
// state p (just after the file was opened: colour -1, no position).
struct pen {
  int16_t colour = -1, x = -1, y = -1;
};
// Negative words tell the records apart: both positive draws to a point, only the first negative
// moves the pen, and both negative places a character. The pen is passed by reference, so
// successive drawings continue from the same state.
inline std::string records(const drawing& d, screenrows sr, pen& p) {
  std::string out;
  float fy = float(23950.0 / sr.maxy);
  auto word = [&](int v) { out += char(v & 255), out += char((v >> 8) & 255); };
  auto near = [](double v) { return std::nearbyint(v); };
  auto filex = [&](float x) { return int16_t(std::clamp(near(double(x) * 50), 0.0, 31999.0)); };
  auto filey = [&](float y) { return int16_t(std::clamp(near(double(y) * fy), 0.0, 23999.0)); };
  auto colour = [&](int16_t c) {
    if (c != p.colour) word(c + 32001), p.colour = c;
  };
  for (const call& c : d.calls) {
    if (c.segment) {
      colour(c.colour);
      int16_t X1 = filex(c.x1), Y1 = filey(c.y1), X2 = filex(c.x2), Y2 = filey(c.y2);
      auto dist = [&](int16_t X, int16_t Y) {
        double dx = int16_t(p.x - X), dy = int16_t(p.y - Y);
        return float(dx * dx + dy * dy);
      };
      // A segment is drawn from whichever end is nearer the pen, and the move record is left out
      // when the pen is already at one of the ends.
      float d1 = dist(X1, Y1);
      if (d1 != 0) {
        float d2 = dist(X2, Y2);
        if (d2 < d1) std::swap(X1, X2), std::swap(Y1, Y2);
        if (d2 != 0) word(-X1 - 1), word(Y1 + 1);
      }
      word(X2 + 1), word(Y2 + 1);
      p.x = X2, p.y = Y2;
    } else {
      // A text outside the usable rows, or an empty one, writes nothing at all, not even a colour
      // change.
      if (c.y < 0 || c.y > sr.maxy - sr.charheight + 1 || c.text.empty()) continue;
      colour(c.colour);
      int Y = nearest(-double(fy) * c.y - 1);
      // File columns are never negative, so this makes the next segment write a move record,
      // wherever it starts.
      p.x = -1;
      int x = c.x - 8;
      for (unsigned char ch : c.text) {
        // The position advances before the test, so blanks and characters off the screen write
        // nothing but still take up their 8-pixel cell.
        x += 8;
        if (x < 0 || x > 632 || ch <= 32) continue;
        word(-(50 * x + 1)), word(Y), out += char(ch);
      }
    }
  }
  return out;
}

}  // namespace ref
