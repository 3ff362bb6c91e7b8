// Double-double arithmetic (a value as an unevaluated sum hi + lo, |lo| at most
// half an ulp of hi) and the series of exp and of log in it.
#include "study/exactmath.h"

#include <cmath>
#include <limits>

namespace exactmath {

namespace {

struct dd {
  double hi = 0, lo = 0;
};

dd quicktwosum(double a, double b) {  // |a| >= |b|
  double s = a + b;
  return {s, b - (s - a)};
}
dd twosum(double a, double b) {
  double s = a + b, v = s - a;
  return {s, (a - (s - v)) + (b - v)};
}
// Dekker's split and product (no fused multiply-add: the same on every machine).
void split(double a, double& hi, double& lo) {
  double t = 134217729.0 * a;  // 2^27 + 1
  hi = t - (t - a);
  lo = a - hi;
}
dd twoprod(double a, double b) {
  double p = a * b, ah, al, bh, bl;
  split(a, ah, al);
  split(b, bh, bl);
  return {p, ((ah * bh - p) + ah * bl + al * bh) + al * bl};
}
dd add(dd a, dd b) {
  dd s = twosum(a.hi, b.hi), t = twosum(a.lo, b.lo);
  s.lo += t.hi;
  s = quicktwosum(s.hi, s.lo);
  s.lo += t.lo;
  return quicktwosum(s.hi, s.lo);
}
dd neg(dd a) { return {-a.hi, -a.lo}; }
dd sub(dd a, dd b) { return add(a, neg(b)); }
dd mul(dd a, dd b) {
  dd p = twoprod(a.hi, b.hi);
  p.lo += a.hi * b.lo + a.lo * b.hi;
  return quicktwosum(p.hi, p.lo);
}
dd mul(dd a, double b) {
  dd p = twoprod(a.hi, b);
  p.lo += a.lo * b;
  return quicktwosum(p.hi, p.lo);
}
dd div(dd a, dd b) {
  double q1 = a.hi / b.hi;
  dd r = sub(a, mul(b, q1));
  double q2 = r.hi / b.hi;
  r = sub(r, mul(b, q2));
  double q3 = r.hi / b.hi;
  return add(quicktwosum(q1, q2), {q3, 0});
}
dd scale(dd a, int k) { return {std::ldexp(a.hi, k), std::ldexp(a.lo, k)}; }
dd d(double v) { return {v, 0}; }

// 2 atanh(s) = 2 (s + s^3/3 + s^5/5 + ...), the log of (1 + s) / (1 - s).
dd twoatanh(dd s) {
  dd s2 = mul(s, s), power = s, sum = s;
  for (int k = 1; k < 60; ++k) {
    power = mul(power, s2);
    dd term = div(power, d(2.0 * k + 1));
    sum = add(sum, term);
    if (std::fabs(term.hi) < 1e-36 * std::fabs(sum.hi)) break;
  }
  return scale(sum, 1);
}

// Made at their first use: other files' constants may ask for them first.
const dd& ln2() {
  static const dd v = twoatanh(div(d(1), d(3)));  // log 2 = 2 atanh(1/3)
  return v;
}

// The log of a positive finite a.
dd logdd(dd a) {
  int e = 0;
  std::frexp(a.hi, &e);
  dd m = scale(a, -e);  // about [0.5, 1)
  if (m.hi < 0.70710678118654752) {
    m = scale(m, 1);
    --e;
  }
  dd s = div(sub(m, d(1)), add(m, d(1)));
  return add(mul(ln2(), double(e)), twoatanh(s));
}

const dd& ln10() {
  static const dd v = logdd(d(10));
  return v;
}

// e^x = 2^k e^r, r = x - k log 2, e^r as (e^(r/1024))^1024 by its Taylor series.
void expparts(double x, dd& er, int& k) {
  k = int(std::nearbyint(x / ln2().hi));
  dd r = sub(d(x), mul(ln2(), double(k)));
  r = scale(r, -10);
  dd term = d(1), sum = d(1);
  for (int n = 1; n < 30; ++n) {
    term = div(mul(term, r), d(n));
    sum = add(sum, term);
    if (std::fabs(term.hi) < 1e-36) break;
  }
  for (int i = 0; i < 10; ++i) sum = mul(sum, sum);
  er = sum;
}

// e^x for |x| <= 40 as a double-double.
dd expdd(double x) {
  dd er;
  int k;
  expparts(x, er, k);
  return scale(er, k);
}

// e^x 2^shift, rounded once.
double expshifted(double x, int shift) {
  if (std::isnan(x)) return x;
  if (x > 720) return std::numeric_limits<double>::infinity();
  if (x < -760) return 0;
  dd er;
  int k;
  expparts(x, er, k);
  return std::ldexp(er.hi, k + shift);
}

const double far = 40;  // beyond it e^-|x| is below the last bit of e^|x| in double-double

// sinh x for |x| < 0.5 by its series.
dd sinhseries(double x) {
  dd x2 = twoprod(x, x), term = d(x), sum = d(x);
  for (int n = 1; n < 30; ++n) {
    term = div(mul(term, x2), d(double(2 * n) * (2 * n + 1)));
    sum = add(sum, term);
    if (std::fabs(term.hi) < 1e-36 * std::fabs(sum.hi)) break;
  }
  return sum;
}

}  // namespace

double exp(double x) { return expshifted(x, 0); }

double log(double x) {
  if (std::isnan(x) || x < 0) return std::numeric_limits<double>::quiet_NaN();
  if (x == 0) return -std::numeric_limits<double>::infinity();
  if (std::isinf(x)) return x;
  return logdd(d(x)).hi;
}

double log1p(double x) {
  if (std::isnan(x) || x < -1) return std::numeric_limits<double>::quiet_NaN();
  if (x == -1) return -std::numeric_limits<double>::infinity();
  if (std::isinf(x)) return x;
  if (std::fabs(x) < 1e-300) return x;
  dd a = std::fabs(x) > 1 ? twosum(x, 1) : twosum(1, x);
  return logdd(a).hi;
}

double log10(double x) {
  if (!(x > 0) || std::isinf(x)) return log(x);
  return div(logdd(d(x)), ln10()).hi;
}

double cosh(double x) {
  double ax = std::fabs(x);
  if (std::isnan(x)) return x;
  if (ax > far) return expshifted(ax, -1);
  dd e = expdd(ax);
  return scale(add(e, div(d(1), e)), -1).hi;
}

double sinh(double x) {
  double ax = std::fabs(x);
  if (std::isnan(x) || x == 0) return x;
  double s;
  if (ax < 0.5) s = sinhseries(ax).hi;
  else if (ax > far) s = expshifted(ax, -1);
  else {
    dd e = expdd(ax);
    s = scale(sub(e, div(d(1), e)), -1).hi;
  }
  return x < 0 ? -s : s;
}

double tanh(double x) {
  double ax = std::fabs(x);
  if (std::isnan(x) || x == 0) return x;
  double t;
  if (ax > far) t = 1;
  else if (ax < 0.5) {
    dd s = sinhseries(ax), s2 = mul(s, s);
    // cosh = sqrt(1 + sinh^2), by Newton's steps in double-double from the double root
    dd c = d(std::sqrt(1 + s2.hi));
    dd one = add(d(1), s2);
    for (int i = 0; i < 2; ++i) c = scale(add(c, div(one, c)), -1);
    t = div(s, c).hi;
  } else {
    dd e = expdd(ax), ie = div(d(1), e);
    t = div(sub(e, ie), add(e, ie)).hi;
  }
  return x < 0 ? -t : t;
}

}  // namespace exactmath
