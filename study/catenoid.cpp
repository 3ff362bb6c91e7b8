// The catenoids through two coaxial rings, found on the catenary's own scale
// (see catenoid.h), and the thresholds of the rings' distance.
#include "study/catenoid.h"

#include <cmath>
#include <limits>

namespace catenoid {

namespace {

const double pi = 4 * std::atan(1.0);
const double ln2 = std::log(2.0);
// Halvings of a bracket: far more than the 2100 or so a double can take; the
// loops stop as soon as the midpoint is one of the ends.
const int halvings = 4000;
// Bound of |u0| kept below overflow of X1 cosh u0: cosh 700 is near the largest double.
const double farthest = 700;

double logcosh(double x) {
  double ax = std::fabs(x);
  return ax + std::log1p(std::exp(-2 * ax)) - ln2;
}

struct family {
  double X1, logY1;
  double reach(double u) const { return u + X1 * std::cosh(u); }  // u1 for u0 = u
  double g(double u) const { return logcosh(reach(u)) - logcosh(u) - logY1; }
  double slope(double u) const {
    return std::tanh(reach(u)) * (1 + X1 * std::sinh(u)) - std::tanh(u);
  }
  double bound() const { return farthest - std::fmax(0.0, std::log(X1)) - 2; }
};

// The point of a bracket [lo, hi] where f changes sign from below (or from above
// when rising is false), to the last bit.
template <class F>
double bisect(F f, double lo, double hi, bool rising) {
  for (int i = 0; i < halvings; ++i) {
    double mid = lo + (hi - lo) / 2;
    if (!(mid > lo && mid < hi)) break;
    bool below = f(mid) < 0;
    if (below == rising) lo = mid;
    else hi = mid;
  }
  return lo + (hi - lo) / 2;
}

// Where g is least: the root of its slope.
double lowest(const family& fam) {
  double L = fam.bound();
  return bisect([&](double u) { return fam.slope(u); }, -L, L, true);
}

catenary through(const family& fam, double u0) {
  catenary c;
  c.u0 = u0;
  c.u1 = fam.reach(u0);
  c.a = 1 / std::cosh(u0);
  c.b = -c.a * u0;
  // pi a^2 [u + sinh u cosh u] between the rings; a cosh u0 = 1 and
  // c1 = a cosh u1 is the far radius reached (Y1 at a root).
  double c1 = std::exp(logcosh(c.u1) - logcosh(u0));
  c.area = pi * (c.a * fam.X1 + c1 * c1 * std::tanh(c.u1) - std::tanh(u0));
  return c;
}

double leastgap(double X1, double Y1) {
  family fam{X1, std::log(Y1)};
  return fam.g(lowest(fam));
}

}  // namespace

double catenary::at(double x) const { return a * std::cosh((x - b) / a); }

rings analyse(double X1, double Y1) {
  rings r;
  r.X1 = X1;
  r.Y1 = Y1;
  r.disks = pi * (1 + Y1 * Y1);
  r.winner = least::disks;
  r.leastarea = r.disks;
  family fam{X1, std::log(Y1)};
  double umin = lowest(fam);
  if (!(fam.g(umin) <= 0)) return r;
  r.exists = true;
  double L = fam.bound();
  auto g = [&](double u) { return fam.g(u); };
  r.unstable = through(fam, bisect(g, -L, umin, false));
  r.stable = through(fam, bisect(g, umin, L, true));
  if (r.stable.area < r.disks) {
    r.winner = least::stable;
    r.leastarea = r.stable.area;
  }
  return r;
}

double existencelimit(double Y1) {
  double hi = 1;
  while (leastgap(hi, Y1) <= 0 && hi < 1e300) hi *= 2;
  double lo = 0;
  for (int i = 0; i < halvings; ++i) {
    double mid = lo + (hi - lo) / 2;
    if (!(mid > lo && mid < hi)) break;
    if (leastgap(mid, Y1) <= 0) lo = mid;
    else hi = mid;
  }
  return lo;
}

double crossover(double Y1) {
  double hi = existencelimit(Y1);
  rings end = analyse(hi, Y1);
  if (!end.exists || end.stable.area <= end.disks) return std::numeric_limits<double>::quiet_NaN();
  double lo = 0;
  for (int i = 0; i < halvings; ++i) {
    double mid = lo + (hi - lo) / 2;
    if (!(mid > lo && mid < hi)) break;
    rings r = analyse(mid, Y1);
    if (r.exists && r.stable.area < r.disks) lo = mid;
    else hi = mid;
  }
  return lo + (hi - lo) / 2;
}

double catenaryarea(const catenary& c, double x0, double x1) {
  double v0 = (x0 - c.b) / c.a, v1 = (x1 - c.b) / c.a;
  return pi * (c.a * (x1 - x0) +
               c.a * c.a * (std::sinh(v1) * std::cosh(v1) - std::sinh(v0) * std::cosh(v0)));
}

}  // namespace catenoid
