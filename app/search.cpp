// The area functional of a broken line and its Hooke-Jeeves minimisation.
//
// Everything is double precision, evaluated in the order the formulas are written;
// the one single-precision quantity is the penalty for a negative ordinate, the
// single 1E+37 widened to double (9.999999933815813E+36).
#include "app/search.h"

#include <cmath>
#include <string>

#include "app/display.h"
#include "app/state.h"
#include "device/ends.h"
#include "device/keyboard.h"

static const double penalty = double(1e37f);

// Lateral area of the cones of the intervals, in units of pi * X1 / M; a negative
// ordinate at node 2..N turns it into the penalty.
static double lateralsum(int16_t n, const std::vector<double>& y) {
  double s = 0;
  for (int16_t k = 2; k <= n; ++k) {
    double t = (y[k] - y[k - 1]) * M / X1;  // slope of the interval
    s = std::sqrt(t * t + 1) * (y[k] + y[k - 1]) + s;
    if (y[k] < 0) return penalty;
  }
  return s;
}

double surfaceArea(int16_t n, const std::vector<double>& y, int64_t& count) {
  count = count + 1;
  double value;
  if (y[1] < 0) {
    value = penalty;
  } else {
    double s = lateralsum(n, y);
    // The two end rings, then the cones between the nodes.
    value = PI * (std::fabs(1 - y[1] * y[1]) + std::fabs(Y1 * Y1 - y[n] * y[n]) + s * X1 / M);
  }
  showTrial(y, n, value);
  return value;
}

// The four arrays are allocated here, at the start of every search, indices
// 0..N+1, zero-filled; Y(0) = 1 is the ordinate of the near end point.
static void allocate() {
  size_t size = N >= 0 ? size_t(N) + 2 : 2;
  Y.assign(size, 0.0);
  B.assign(size, 0.0);
  P.assign(size, 0.0);
  Q.assign(size, 0.0);
  Y[0] = 1;
}

void initialPoint() {
  allocate();
  count = 0;
  H0 = 0;
  H = 0;
  if (N < 2) return;  // no interval: nothing to search (hookeJeeves refuses it)
  // Disks: all nodes on the axis (the zeros of the allocation). Cone: the straight
  // line from 1 at node 1 to Y1 at node N.
  if (initialShape == 1) {
    for (int16_t k = 1; k <= N; ++k) Y[k] = 1 + (Y1 - 1) * (k - 1) / M;
  }
  H0 = Y1 > 1 ? 1.0 / N : Y1 / N;
  H = H0;
  for (int16_t k = 1; k <= N; ++k) {
    B[k] = Y[k];
    P[k] = Y[k];
    Q[k] = Y[k];
  }
}

// The search's own evaluation. surfaceArea above works every term out anew; the
// search changes one ordinate at a time, so it keeps the terms of the base point
// and their running sums, in the order surfaceArea adds them. A trial on node i
// changes only the terms of intervals i and i + 1: the sums before them are the
// base's, the additions after them are done again in order with the base's
// terms. No rounding changes, so every value is the double surfaceArea gives
// for the same point; the base again is worth the value it was given.
namespace {

std::vector<double> term;     // term[k], k = 2..N: the cone of interval k at the base
std::vector<double> partial;  // partial[k]: term[2] + ... + term[k] added in order; partial[1] = 0
std::vector<double> upsum, downsum;  // the running sums of the plus and minus trials
double upterm[2], downterm[2];       // their new terms of intervals i and i + 1
int negatives;                // base ordinates below zero among nodes 2..N

// The cone of interval k between ordinates a = Y(k - 1) and b = Y(k), as surfaceArea has it.
inline double cone(double a, double b) {
  double t = (b - a) * M / X1;
  return std::sqrt(t * t + 1) * (b + a);
}

// The functional from its parts: end ordinates y1 and yn, the sum s of the cones,
// and whether an ordinate of nodes 2..N is negative.
inline double areaof(double y1, double yn, double s, bool negative) {
  if (y1 < 0) return penalty;
  if (negative) s = penalty;
  return PI * (std::fabs(1 - y1 * y1) + std::fabs(Y1 * Y1 - yn * yn) + s * X1 / M);
}

// The base is B: all its terms and sums afresh; returns its value.
double rebase() {
  const int n = N;
  term.assign(n + 2, 0.0);
  partial.assign(n + 2, 0.0);
  upsum.assign(n + 2, 0.0);
  downsum.assign(n + 2, 0.0);
  negatives = 0;
  double s = 0;
  for (int k = 2; k <= n; ++k) {
    term[k] = cone(B[k - 1], B[k]);
    s = term[k] + s;
    partial[k] = s;
    if (B[k] < 0) ++negatives;
  }
  return areaof(B[1], B[n], s, negatives > 0);
}

// The values of both trials on node i, B(i) + H and B(i) - H, the rest of the
// point the base. Both are worked out together: their additions are independent.
void trialpair(int i, double up, double down, double& fup, double& fdown) {
  const int n = N;
  const int first = i > 2 ? i : 2;     // the first interval whose term changes
  const int last = i < n ? i + 1 : n;  // the last one
  double su = partial[first - 1], sd = su;
  for (int k = first; k <= last; ++k) {
    const double tu = cone(k - 1 == i ? up : B[k - 1], k == i ? up : B[k]);
    const double td = cone(k - 1 == i ? down : B[k - 1], k == i ? down : B[k]);
    upterm[k - first] = tu;
    downterm[k - first] = td;
    su = tu + su;
    sd = td + sd;
    upsum[k] = su;
    downsum[k] = sd;
  }
  const double* t = term.data();
  double* us = upsum.data();
  double* ds = downsum.data();
  for (int k = last + 1; k <= n; ++k) {
    su = t[k] + su;
    sd = t[k] + sd;
    us[k] = su;
    ds[k] = sd;
  }
  const int others = negatives - (i >= 2 && B[i] < 0);
  fup = areaof(i == 1 ? up : B[1], i == n ? up : B[n], su, others + (i >= 2 && up < 0) > 0);
  fdown = areaof(i == 1 ? down : B[1], i == n ? down : B[n], sd, others + (i >= 2 && down < 0) > 0);
}

// The trial on node i with ordinate v (its terms and sums in newterm and sum)
// becomes the base; the caller sets B(i).
void accept(int i, double v, const double* newterm, const std::vector<double>& sum) {
  const int n = N;
  const int first = i > 2 ? i : 2, last = i < n ? i + 1 : n;
  for (int k = first; k <= last; ++k) term[k] = newterm[k - first];
  for (int k = first; k <= n; ++k) partial[k] = sum[k];
  if (i >= 2) negatives += (v < 0) - (B[i] < 0);
}

}  // namespace

// The value of the point Y, worked out by the caller: counted, shown, then one
// poll of the keyboard. Esc ends the program; false: another key asks to abandon
// the search.
static bool evaluated(double value) {
  count = count + 1;
  F = value;
  showTrial(Y, N, value);
  std::string key = keypoll();
  if (key.empty()) return true;
  if (key == "\x1b") progend();
  return false;
}

// Exploratory move on coordinate i: plus first, then minus, each accepted only if
// strictly better than the base; then the base is evaluated again.
static bool explore(int16_t i) {
  const double up = B[i] + H, down = B[i] - H;
  double fup, fdown;
  trialpair(i, up, down, fup, fdown);
  const double base = FB;  // the value of the base point B
  Y[i] = up;
  if (!evaluated(fup)) return false;
  if (F < FB) {
    accept(i, up, upterm, upsum);
  } else {
    Y[i] = down;
    if (!evaluated(fdown)) return false;
    if (F < FB) {
      accept(i, down, downterm, downsum);
    } else {
      Y[i] = B[i];
      F = base;
    }
  }
  B[i] = Y[i];
  if (!evaluated(F)) return false;
  FB = F;
  return true;
}

// Pattern move: step from the previous base Q through the base B as far again;
// the new point becomes the base unchecked.
static bool patternmove() {
  for (int16_t k = 1; k <= N; ++k) {
    P[k] = 2 * B[k] - Q[k];
    Q[k] = B[k];
    Y[k] = P[k];
    B[k] = Y[k];
  }
  if (!evaluated(rebase())) return false;
  F0 = FB;
  patternMade = 1;
  FB = F;
  return true;
}

// The sweep around an unconfirmed pattern point failed: back to the base it left.
static bool returnbase() {
  for (int16_t k = 1; k <= N; ++k) {
    P[k] = Q[k];
    B[k] = Q[k];
    Y[k] = Q[k];
  }
  if (!evaluated(rebase())) return false;
  patternMade = 0;
  FB = F;
  F0 = F;
  return true;
}

searchend hookeJeeves() {
  // A broken line needs two nodes: with one there is no interval to divide by.
  if (N < 2) return searchend::abandoned;
  if (!evaluated(rebase())) return searchend::abandoned;  // Y is B
  FB = F;
  patternMade = 0;
  F0 = FB;
  for (;;) {
    for (int16_t i = 1; i <= N; ++i)
      if (!explore(i)) return searchend::abandoned;
    if (F0 - EPS > FB) {
      if (!patternmove()) return searchend::abandoned;
    } else if (patternMade == 1) {
      if (!returnbase()) return searchend::abandoned;
    } else {
      H = H * 0.5;
      showStep(H);
      // A NaN step (never from H0 > 0) would fail both tests; only H >= EPS goes on.
      if (!(H >= EPS)) break;
    }
  }
  showResult();
  return searchend::converged;
}
