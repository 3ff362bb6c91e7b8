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

// F = the functional at Y, then one poll of the keyboard. Esc ends the program;
// false: another key asks to abandon the search.
static bool evaluate() {
  F = surfaceArea(N, Y, count);
  std::string key = keypoll();
  if (key.empty()) return true;
  if (key == "\x1b") progend();
  return false;
}

// Exploratory move on coordinate i: plus first, then minus, each accepted only if
// strictly better than the base; then the base is evaluated again.
static bool explore(int16_t i) {
  Y[i] = B[i] + H;
  if (!evaluate()) return false;
  if (!(F < FB)) {
    Y[i] = B[i] - H;
    if (!evaluate()) return false;
    if (!(F < FB)) Y[i] = B[i];
  }
  B[i] = Y[i];
  if (!evaluate()) return false;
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
  if (!evaluate()) return false;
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
  if (!evaluate()) return false;
  patternMade = 0;
  FB = F;
  F0 = F;
  return true;
}

searchend hookeJeeves() {
  // A broken line needs two nodes: with one there is no interval to divide by.
  if (N < 2) return searchend::abandoned;
  if (!evaluate()) return searchend::abandoned;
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
