// The catenoids through two coaxial rings, found on the catenary's own scale
// (see catenoid.h), and the thresholds of the rings' distance.
#include "study/catenoid.h"

#include "study/exactmath.h"

#include <cmath>
#include <limits>

namespace catenoid {

namespace {

const double pi = 4 * std::atan(1.0);
const double ln2 = exactmath::log(2.0);
// Halvings of a bracket: far more than the 2100 or so a double can take; the
// loops stop as soon as the midpoint is one of the ends.
const int halvings = 4000;
// Bound of |u0| kept below overflow of X1 cosh u0: cosh 700 is near the largest double.
const double farthest = 700;

double logcosh(double x) {
  double ax = std::fabs(x);
  if (ax < 1) {
    double h = exactmath::sinh(ax / 2);
    return exactmath::log1p(2 * h * h);  // cosh x = 1 + 2 sinh^2(x/2), no cancellation
  }
  return ax + exactmath::log1p(exactmath::exp(-2 * ax)) - ln2;
}

double logsinh(double d) {  // d > 0
  if (d < 1) return exactmath::log(exactmath::sinh(d));
  return d + exactmath::log1p(-exactmath::exp(-2 * d)) - ln2;
}

// log(1 + tanh u) and log(1 - tanh u), without cancellation.
double logoneplustanh(double u) {
  return u < 0 ? ln2 + 2 * u - exactmath::log1p(exactmath::exp(2 * u)) : ln2 - exactmath::log1p(exactmath::exp(-2 * u));
}
double logoneminustanh(double u) { return logoneplustanh(-u); }

double logsumexp(double a, double b) {
  double hi = std::fmax(a, b), lo = std::fmin(a, b);
  return hi + exactmath::log1p(exactmath::exp(lo - hi));
}

// The catenaries through (0, 1) for rings X1 apart. With d = X1 cosh u0 the
// far ring's radius over the near one's is
//   cosh(u0 + d) / cosh u0 = cosh d + tanh u0 sinh d,
// worked so that neither a small d (near rings, a flat g) nor a large one
// (overflow) loses it.
struct family {
  double X1, logY1;
  double scaledspan(double u) const { return X1 * exactmath::cosh(u); }  // d
  double farend(double u) const { return u + scaledspan(u); }      // u1 for u0 = u
  double logradius(double u) const {                               // log(a cosh u1)
    double d = scaledspan(u);
    if (d < 1) {
      double h = exactmath::sinh(d / 2);
      return exactmath::log1p(2 * h * h + exactmath::tanh(u) * exactmath::sinh(d));
    }
    return d - ln2 + logsumexp(logoneplustanh(u), logoneminustanh(u) - 2 * d);
  }
  double gvalue(double u) const { return logradius(u) - logY1; }
  // g'(u) = tanh(u1) (1 + X1 sinh u) - tanh u; for a small d, tanh u1 - tanh u
  // written as sinh d / (cosh u1 cosh u).
  double gslope(double u) const {
    double d = scaledspan(u);
    double first = d < 1 ? exactmath::exp(logsinh(d) - logradius(u) - 2 * logcosh(u))
                         : exactmath::tanh(farend(u)) - exactmath::tanh(u);
    return first + exactmath::tanh(farend(u)) * X1 * exactmath::sinh(u);
  }
  double ubound() const { return farthest - std::fmax(0.0, exactmath::log(X1)) - 2; }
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
double glowest(const family& fam) {
  double L = fam.ubound();
  return bisect([&](double u) { return fam.gslope(u); }, -L, L, true);
}

catenary catenarythrough(const family& fam, double u0) {
  catenary c;
  c.u0 = u0;
  c.u1 = fam.farend(u0);
  c.a = 1 / exactmath::cosh(u0);
  c.b = -c.a * u0;
  // pi a^2 [u + sinh u cosh u] between the rings; a cosh u0 = 1 and
  // c1 = a cosh u1 is the far radius reached (Y1 at a root).
  double c1 = exactmath::exp(fam.logradius(u0));
  c.area = pi * (c.a * fam.X1 + c1 * c1 * exactmath::tanh(c.u1) - exactmath::tanh(u0));
  // With c1 = Y1: pi (a X1 - Y1^2 (1 - tanh u1) - (1 + tanh u0)).
  double Y1 = exactmath::exp(fam.logY1);
  c.overdisks = pi * (c.a * fam.X1 - Y1 * Y1 * exactmath::exp(logoneminustanh(c.u1)) -
                      exactmath::exp(logoneplustanh(u0)));
  return c;
}

double leastgap(double X1, double Y1) {
  family fam{X1, exactmath::log(Y1)};
  return fam.gvalue(glowest(fam));
}

}  // namespace

double catenary::radiusat(double x) const { return a * exactmath::cosh((x - b) / a); }

rings analyse(double X1, double Y1) {
  rings r;
  r.X1 = X1;
  r.Y1 = Y1;
  r.disks = pi * (1 + Y1 * Y1);
  r.winner = least::disks;
  r.leastarea = r.disks;
  family fam{X1, exactmath::log(Y1)};
  double umin = glowest(fam);
  if (!(fam.gvalue(umin) <= 0)) return r;
  r.exists = true;
  double L = fam.ubound();
  auto g = [&](double u) { return fam.gvalue(u); };
  r.unstable = catenarythrough(fam, bisect(g, -L, umin, false));
  r.stable = catenarythrough(fam, bisect(g, umin, L, true));
  if (r.stable.overdisks < 0) {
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
  if (!end.exists || end.stable.overdisks <= 0) return std::numeric_limits<double>::quiet_NaN();
  double lo = 0;
  for (int i = 0; i < halvings; ++i) {
    double mid = lo + (hi - lo) / 2;
    if (!(mid > lo && mid < hi)) break;
    rings r = analyse(mid, Y1);
    if (r.exists && r.stable.overdisks < 0) lo = mid;
    else hi = mid;
  }
  return lo + (hi - lo) / 2;
}

double catenaryarea(const catenary& c, double x0, double x1) {
  double v0 = (x0 - c.b) / c.a, v1 = (x1 - c.b) / c.a;
  return pi * (c.a * (x1 - x0) +
               c.a * c.a * (exactmath::sinh(v1) * exactmath::cosh(v1) - exactmath::sinh(v0) * exactmath::cosh(v0)));
}

}  // namespace catenoid
