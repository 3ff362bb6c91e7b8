// The area functional and the Hooke-Jeeves search, run with the recording display.
#include <gtest/gtest.h>

#include <utility>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <string>
#include <vector>

#include "app/search.h"
#include "app/state.h"
#include "device/system/ends.h"
#include "device/host/keyboard.h"
#include "tests/support/recorddisplay.h"

namespace {

const double singlepenalty = 9.999999933815813E+36;  // the single 1E+37 as a double

// Every evaluation drawn unless asked otherwise: then the display is handed every value.
void setup(int16_t n, double x1, double y1, int16_t shape, int16_t replay = 1) {
  keyflush();
  displayreset();
  searchsetup(n, x1, y1, replay, shape);
}

std::vector<displaycall> ofkind(displaycall::kind what) {
  std::vector<displaycall> calls;
  for (const auto& c : displaylog)
    if (c.what == what) calls.push_back(c);
  return calls;
}

// A second search, written straight from the steps of the method with their
// jumps, to check the structured one against. It has its own functional and
// notes what each evaluation was: i initial, + plus trial, - minus trial,
// r re-evaluation, p pattern point, b back to the previous base.
struct reference {
  int64_t count = 0;
  double F0 = 0, FB = 0;
  std::vector<double> B;
  std::vector<double> steps;  // H after every halving
  std::string kinds;
  std::vector<double> values;  // every evaluation, in order
};

reference referencesearch(int n, double x1, double y1, int shape) {
  reference r;
  const double pi = 4 * std::atan(1.0), eps = 1E-6;
  const int m = n - 1;
  std::vector<double> y(n + 2, 0.0), b(n + 2, 0.0), p(n + 2, 0.0), q(n + 2, 0.0);
  double h, f = 0, fb, f0;
  int i, made;
  auto area = [&]() {
    if (y[1] < 0) return double(1e37f);
    double s = 0;
    for (int k = 2; k <= n; k++) {
      double t = (y[k] - y[k - 1]) * m / x1;
      s = std::sqrt(t * t + 1) * (y[k] + y[k - 1]) + s;
      if (y[k] < 0) {
        s = double(1e37f);
        break;
      }
    }
    return pi * (std::fabs(1 - y[1] * y[1]) + std::fabs(y1 * y1 - y[n] * y[n]) + s * x1 / m);
  };
  auto evaluate = [&](char kind) {
    f = area();
    r.count += 1;
    r.kinds += kind;
    r.values.push_back(f);
  };

  y[0] = 1;
  for (int k = 1; k <= n; k++) y[k] = shape == 0 ? 0.0 : 1 + (y1 - 1) * (k - 1) / m;
  h = y1 > 1 ? 1.0 / n : y1 / n;
  for (int k = 1; k <= n; k++) b[k] = p[k] = q[k] = y[k];

  evaluate('i');
  fb = f;
  made = 0;
  i = 1;
  f0 = fb;
explore:
  y[i] = b[i] + h;
  evaluate('+');
  if (f < fb) goto success;
  y[i] = b[i] - h;
  evaluate('-');
  if (f < fb) goto success;
  y[i] = b[i];
  goto again;
success:
  b[i] = y[i];
again:
  evaluate('r');
  fb = f;
  if (i != n) {
    i = i + 1;
    goto explore;
  }
  if (f0 - eps > fb) {
    for (int k = 1; k <= n; k++) {
      p[k] = 2 * b[k] - q[k];
      q[k] = b[k];
      y[k] = p[k];
      b[k] = y[k];
    }
    evaluate('p');
    f0 = fb;
    made = 1;
    fb = f;
    i = 1;
    goto explore;
  }
  if (made == 1) {
    for (int k = 1; k <= n; k++) p[k] = b[k] = y[k] = q[k];
    evaluate('b');
    made = 0;
    fb = f;
    f0 = f;
    i = 1;
    goto explore;
  }
  h = h * 0.5;
  r.steps.push_back(h);
  if (h >= eps) {
    i = 1;
    goto explore;
  }
  r.F0 = f0;
  r.FB = fb;
  r.B = b;
  return r;
}

struct searchcase {
  int16_t n;
  double x1, y1;
  int16_t shape;
};

std::string name(const searchcase& c) {
  char text[100];
  std::snprintf(text, sizeof text, "N=%d X1=%g Y1=%g %s", c.n, c.x1, c.y1, c.shape ? "cone" : "disks");
  return text;
}

// ---- the functional ----

TEST(surfacearea, firstvalues) {
  struct row {
    int16_t shape;
    double expected;
  };
  // Disks: two unit disks; cone with Y1 = 1: the unit cylinder of length 1.
  for (row r : {row{0, 2 * M_PI}, row{1, 2 * M_PI}}) {
    setup(2, 1, 1, r.shape);
    int64_t c = 0;
    double v = surfaceArea(N, Y, c);
    EXPECT_NEAR(v, r.expected, 1e-15) << "shape " << r.shape;
    EXPECT_EQ(c, 1);
    ASSERT_EQ(displaylog.size(), 1u);
    EXPECT_EQ(displaylog[0].what, displaycall::trial);
    EXPECT_EQ(displaylog[0].value, v);
  }
}

TEST(surfacearea, exactfrustumsandrings) {
  // Y = (0.5, 2, 1.5) from 1 to Y1 = 3 over X1 = 4: rings |1 - .25| and |9 - 2.25|,
  // cones of slant sqrt(1.5^2 + 2^2) = 2.5 and sqrt(.5^2 + 2^2).
  setup(3, 4, 3, 0);
  Y[1] = 0.5, Y[2] = 2, Y[3] = 1.5;
  int64_t c = 41;
  double v = surfaceArea(N, Y, c);
  double expected = M_PI * (0.75 + 6.75 + 2.5 * 2.5 + std::sqrt(4.25) * 3.5);
  EXPECT_NEAR(v, expected, 1e-13);
  EXPECT_EQ(c, 42);
}

TEST(surfacearea, penalties) {
  struct row {
    int16_t n;
    double x1;
    int negative;  // node given the ordinate -0.25
    double expected;
  };
  const double pi = 4 * std::atan(1.0);
  // Node 1 negative: exactly the single penalty, not times pi. Node 2..N: the rings
  // plus the penalty times X1/M, times pi. Y1 = 2, all other ordinates 1.
  const row rows[] = {
      {3, 1, 1, singlepenalty},
      {3, 1, 2, pi * (0 + 3 + singlepenalty * 1 / 2)},
      {3, 1, 3, pi * (0 + (4 - 0.0625) + singlepenalty * 1 / 2)},
      {5, 8, 4, pi * (0 + 3 + singlepenalty * 8 / 4)},
  };
  for (const row& r : rows) {
    setup(r.n, r.x1, 2, 0);
    for (int k = 1; k <= r.n; ++k) Y[k] = 1;
    Y[r.negative] = -0.25;
    int64_t c = 0;
    EXPECT_EQ(surfaceArea(N, Y, c), r.expected) << "n " << r.n << " node " << r.negative;
  }
}

// ---- the initial point ----

TEST(initialpoint, shapesandstep) {
  struct row {
    int16_t n;
    double y1;
    int16_t shape;
    double h0;
    std::vector<double> nodes;  // Y(1..N)
  };
  const row rows[] = {
      {2, 1, 0, 0.5, {0, 0}},
      {2, 1, 1, 0.5, {1, 1}},
      {4, 3, 0, 1.0 / 4, {0, 0, 0, 0}},
      {4, 3, 1, 1.0 / 4, {1, 1 + 2.0 / 3, 1 + 4.0 / 3, 3}},
      {5, 0.5, 1, 0.5 / 5, {1, 0.875, 0.75, 0.625, 0.5}},
  };
  for (const row& r : rows) {
    setup(r.n, 1, r.y1, r.shape);
    SCOPED_TRACE("n " + std::to_string(r.n) + " y1 " + std::to_string(r.y1));
    EXPECT_EQ(H0, r.h0);
    EXPECT_EQ(H, r.h0);
    EXPECT_EQ(count, 0);
    for (auto* a : {&Y, &B, &P, &Q}) ASSERT_EQ(a->size(), size_t(r.n + 2));
    EXPECT_EQ(Y[0], 1);
    EXPECT_EQ(Y[r.n + 1], 0);
    for (int k = 1; k <= r.n; ++k) {
      EXPECT_DOUBLE_EQ(Y[k], r.nodes[k - 1]) << k;
      EXPECT_EQ(B[k], Y[k]);
      EXPECT_EQ(P[k], Y[k]);
      EXPECT_EQ(Q[k], Y[k]);
    }
  }
}

TEST(initialpoint, everysearchstartsafresh) {
  // A long search with ten nodes, then a short one with three: the second must be
  // exactly what it is on its own.
  setup(10, 1, 1, 1);
  ASSERT_EQ(hookeJeeves(), searchend::converged);
  setup(3, 0.5, 2, 0);
  for (auto* a : {&Y, &B, &P, &Q}) ASSERT_EQ(a->size(), 5u);
  ASSERT_EQ(hookeJeeves(), searchend::converged);
  reference r = referencesearch(3, 0.5, 2, 0);
  EXPECT_EQ(count, r.count);
  EXPECT_EQ(F0, r.F0);
}

// ---- whole searches ----

TEST(hookejeeves, agreeswiththestepbystepsearch) {
  const searchcase cases[] = {
      {2, 1, 1, 0},   {2, 1, 1, 1},  {3, 2, 1, 1},   {4, 1, 3, 1},  {5, 1.5, 0.5, 0},
      {10, 1, 1, 0},  {10, 1, 1, 1}, {10, 0.5, 2, 1}, {10, 2, 2, 1}, {25, 1.2, 1, 1},
      {99, 1, 1, 0},  {99, 1, 1, 1},
  };
  std::string allkinds;
  for (const searchcase& c : cases) for (int16_t replay = 1; replay >= 0; --replay) {
    SCOPED_TRACE(name(c) + (replay ? ", every evaluation drawn" : ", improvements drawn"));
    setup(c.n, c.x1, c.y1, c.shape, replay);
    EXPECT_EQ(hookeJeeves(), searchend::converged);
    reference r = referencesearch(c.n, c.x1, c.y1, c.shape);
    allkinds += r.kinds;
    EXPECT_EQ(count, r.count);
    EXPECT_EQ(F0, r.F0);
    EXPECT_EQ(FB, r.FB);
    for (int k = 1; k <= c.n; ++k) ASSERT_EQ(B[k], r.B[k]) << k;
    // Every evaluation reached the display, in the same order, and every one it
    // draws with the same value.
    std::vector<displaycall> trials = ofkind(displaycall::trial), steps = ofkind(displaycall::step);
    ASSERT_EQ(trials.size(), r.values.size());
    for (size_t e = 0; e < trials.size(); ++e) {
      if (trials[e].drawn) {
        ASSERT_EQ(trials[e].value, r.values[e]) << "evaluation " << e + 1;
      }
      ASSERT_EQ(trials[e].count, int64_t(e + 1));
    }
    ASSERT_EQ(steps.size(), r.steps.size());
    for (size_t e = 0; e < steps.size(); ++e) EXPECT_EQ(steps[e].value, r.steps[e]);
    ASSERT_EQ(displaylog.back().what, displaycall::result);
    EXPECT_EQ(displaylog.back().value, r.F0);
    EXPECT_EQ(ofkind(displaycall::result).size(), 1u);
  }
  // The cases between them make pattern moves and returns to the previous base.
  EXPECT_NE(allkinds.find('p'), std::string::npos);
  EXPECT_NE(allkinds.find('b'), std::string::npos);
}

// A display that wants only the trials it draws (as the program's) is handed
// each of them, search after search: each search starts from what the display
// says as the one before left it, the second drawing every evaluation, the
// third those below the last one drawn before.
TEST(hookejeeves, handedeverydrawntrialsearchaftersearch) {
  keyflush();
  displayreset();
  displaydrawnonly = true;
  const searchcase cases[] = {{10, 1, 1, 1}, {12, 1, 2, 1}, {9, 0.5, 0.5, 1}};
  const int16_t replays[] = {0, 1, 0};
  double last = 0;  // the value of the last trial drawn
  bool any = false;
  for (int s = 0; s < 3; ++s) {
    const searchcase& c = cases[s];
    SCOPED_TRACE(name(c) + (replays[s] ? ", every evaluation drawn" : ", improvements drawn"));
    displaylog.clear();
    searchsetup(c.n, c.x1, c.y1, replays[s], c.shape);
    EXPECT_EQ(hookeJeeves(), searchend::converged);
    reference r = referencesearch(c.n, c.x1, c.y1, c.shape);
    std::vector<displaycall> trials = ofkind(displaycall::trial);
    size_t t = 0;
    for (size_t e = 0; e < r.values.size(); ++e) {
      if (!replays[s] && any && r.values[e] >= last) continue;
      last = r.values[e];
      any = true;
      ASSERT_LT(t, trials.size()) << "evaluation " << e + 1;
      EXPECT_EQ(trials[t].count, int64_t(e + 1));
      ASSERT_EQ(trials[t].value, r.values[e]) << "evaluation " << e + 1;
      ++t;
    }
    EXPECT_EQ(t, trials.size());
    EXPECT_GT(t, replays[s] ? r.values.size() - 1 : 10u);
  }
}

// From the disks with unit end circles no single step of any coordinate lowers the
// area (a node lifted by h shrinks a ring by h^2 but adds more cone than that), so
// every coordinate costs three evaluations and every sweep ends in a halving:
// H0 = 1/N halves 19 (N = 2), 17 (N = 10) or 14 (N = 99) times to below 1E-6.
TEST(hookejeeves, diskswithunitcirclesstay) {
  struct row {
    int16_t n;
    int halvings;
  };
  for (row r : {row{2, 19}, row{10, 17}, row{99, 14}}) {
    SCOPED_TRACE(r.n);
    setup(r.n, 1, 1, 0);
    ASSERT_EQ(hookeJeeves(), searchend::converged);
    EXPECT_EQ(count, 1 + int64_t(r.halvings) * 3 * r.n);
    EXPECT_EQ(F0, 2 * PI);
    EXPECT_EQ(FB, 2 * PI);
    for (int k = 1; k <= r.n; ++k) EXPECT_EQ(B[k], 0);
    EXPECT_EQ(ofkind(displaycall::step).size(), size_t(r.halvings));
  }
}

TEST(hookejeeves, halvingsandtheend) {
  setup(2, 1, 1, 0);
  ASSERT_EQ(H0, 0.5);
  ASSERT_EQ(hookeJeeves(), searchend::converged);
  std::vector<displaycall> steps = ofkind(displaycall::step);
  ASSERT_EQ(steps.size(), 19u);
  for (size_t k = 0; k < steps.size(); ++k) EXPECT_EQ(steps[k].value, std::ldexp(0.5, -int(k) - 1));
  EXPECT_GE(steps[17].value, 1E-6);
  EXPECT_LT(steps[18].value, 1E-6);
  EXPECT_EQ(H, steps[18].value);
  // The result comes right after the last halving, with no evaluation between.
  ASSERT_EQ(displaylog.size(), size_t(count) + 19 + 1);
  EXPECT_EQ(displaylog[displaylog.size() - 2].what, displaycall::step);
  EXPECT_EQ(displaylog.back().what, displaycall::result);
  EXPECT_EQ(displaylog.back().count, count);
}

// A step that halves to exactly EPS is not yet below it: one more sweep, one more halving.
TEST(hookejeeves, stepequaltoepsgoeson) {
  setup(2, 1, std::ldexp(1E-6, 19), 0);  // H0 = Y1 / 2 = EPS * 2^18, exactly
  ASSERT_EQ(hookeJeeves(), searchend::converged);
  std::vector<displaycall> steps = ofkind(displaycall::step);
  ASSERT_EQ(steps.size(), 19u);
  EXPECT_EQ(steps[17].value, EPS);
  EXPECT_EQ(steps[18].value, EPS / 2);
  EXPECT_EQ(count, referencesearch(2, 1, std::ldexp(1E-6, 19), 0).count);
}

// Each coordinate costs two evaluations when its plus trial beats the base (the
// trial, then the base again) and three otherwise. From the cone with five nodes
// and Y1 = 3 the first sweep lowers the three inner nodes (the end nodes stay, both
// trials failing at each: all five coordinates cost three); the pattern point
// 2B - Q then overshoots, and the sweep around it has a plus success on node 2.
TEST(hookejeeves, coordinatecostsandthepatternpoint) {
  setup(5, 1, 3, 1);
  displayordinates = true;
  std::vector<double> start(Y);
  ASSERT_EQ(hookeJeeves(), searchend::converged);
  size_t e = 1;  // the log entry of the next evaluation
  auto sweep = [&](std::vector<double> base, double fb) {
    std::vector<int> costs;
    for (int i = 1; i <= 5; ++i) {
      SCOPED_TRACE("node " + std::to_string(i) + " evaluation " + std::to_string(e + 1));
      const displaycall& plus = displaylog[e];
      EXPECT_EQ(plus.ordinates[i], base[i] + H0);
      int cost = plus.value < fb ? 2 : 3;
      if (cost == 3) {
        EXPECT_EQ(displaylog[e + 1].ordinates[i], base[i] - H0);
      }
      if (cost == 2 || displaylog[e + 1].value < fb) base[i] = displaylog[e + cost - 2].ordinates[i];
      const displaycall& again = displaylog[e + cost - 1];
      EXPECT_EQ(again.count, int64_t(e + cost));
      for (int k = 1; k <= 5; ++k) EXPECT_EQ(again.ordinates[k], base[k]) << k;
      fb = again.value;
      costs.push_back(cost);
      e += cost;
    }
    return std::pair(base, costs);
  };
  auto [base, costs] = sweep(start, displaylog[0].value);
  EXPECT_EQ(costs, (std::vector<int>{3, 3, 3, 3, 3}));
  const displaycall& pattern = displaylog[e++];
  for (int k = 1; k <= 5; ++k) {
    if (k == 1 || k == 5) {
      EXPECT_EQ(base[k], start[k]) << k;
    } else {
      EXPECT_EQ(base[k], start[k] - H0) << k;
    }
    EXPECT_EQ(pattern.ordinates[k], 2 * base[k] - start[k]) << k;
  }
  costs = sweep(pattern.ordinates, pattern.value).second;
  EXPECT_EQ(costs, (std::vector<int>{3, 2, 3, 3, 3}));
}

// A plateau: every point with a negative first ordinate is worth exactly the penalty.
// With Y1 = 1E+200 the end ring overflows to infinity, so the minus trial on node 1
// escapes to the plateau; from there no trial is strictly better. By hand: the start,
// a sweep (3 + 3), the pattern point, a sweep around it (6), the return to the base,
// then 19 sweeps of 6 that each end in a halving: 1 + 6 + 1 + 6 + 1 + 114 = 129.
TEST(hookejeeves, equalvaluesarerejected) {
  setup(2, 1, 1E200, 0);
  displayordinates = true;
  ASSERT_EQ(hookeJeeves(), searchend::converged);
  EXPECT_EQ(count, 129);
  EXPECT_EQ(F0, singlepenalty);
  EXPECT_EQ(B[1], -0.5);
  EXPECT_EQ(B[2], 0);
  // Points on the axis side of node 1 are worth infinity, the rest the penalty.
  std::vector<displaycall> trials = ofkind(displaycall::trial);
  EXPECT_EQ(trials[0].value, INFINITY);
  for (size_t e = 1; e < trials.size(); ++e)
    ASSERT_EQ(trials[e].value, trials[e].ordinates[1] < 0 ? singlepenalty : INFINITY) << e;
}

// The halving keeps the reference value: at the end F0 is the value of the last
// pattern point's base or return, a little above the final base value.
TEST(hookejeeves, halvingkeepsthereference) {
  setup(10, 1, 1, 1);
  ASSERT_EQ(hookeJeeves(), searchend::converged);
  EXPECT_GT(F0, FB);
  EXPECT_LT(F0, FB + EPS);
  EXPECT_EQ(displaylog.back().value, F0);
  // Some halving happened with the sweep's gain below EPS but above zero.
  bool kept = false;
  for (const displaycall& c : ofkind(displaycall::step)) kept = kept || c.F0 > c.FB;
  EXPECT_TRUE(kept);
}

// From the cone between unit circles one apart, ninety-nine nodes approach the
// catenoid y = a cosh((x - 1/2) / a) through both circles, the larger (stable) root
// of a cosh(1 / (2a)) = 1; its area is 2 pi integral of a cosh^2 = pi a (1 + a sinh(1/a)).
TEST(hookejeeves, approachesthecatenoid) {
  double lo = 0.5, hi = 10;  // a cosh(1/2a) - 1 < 0 at 0.5 (past the fold), > 0 at 10
  for (int k = 0; k < 200; ++k) {
    double a = (lo + hi) / 2;
    (a * std::cosh(0.5 / a) - 1 < 0 ? lo : hi) = a;
  }
  double a = (lo + hi) / 2;
  double catenoid = M_PI * a * (1 + a * std::sinh(1 / a));
  EXPECT_NEAR(catenoid, 5.99180, 5e-6);

  setup(99, 1, 1, 1);
  ASSERT_EQ(hookeJeeves(), searchend::converged);
  EXPECT_NEAR(F0 / catenoid, 1, 2e-5);
  EXPECT_GT(F0, catenoid);  // a broken line spans more than the smooth curve
  // Far more evaluations than a 16-bit count holds.
  EXPECT_GT(count, 32767);
  // The ordinates are symmetric about the middle and sag to about a.
  EXPECT_NEAR(B[50], a, 3e-3);
  EXPECT_NEAR(B[1], B[99], 1e-4);
}

// Huge end points: areas beyond the penalty, or beyond a double. The search still
// ends after its halvings; where true areas exceed the penalty it settles on a
// negative first ordinate and reports the penalty.
TEST(hookejeeves, hugeendpoints) {
  struct row {
    searchcase c;
    double minimum;  // NaN: the reported minimum is NaN
  };
  const double pi = 4 * std::atan(1.0);
  const row rows[] = {
      // pi Y1^2 is above the penalty: the minus trial on node 1 is an "improvement".
      {{10, 1, 1E20, 0}, singlepenalty},
      // Y1^2 overflows: the disks' first value is infinite, the penalty is below it.
      {{10, 1, 1E200, 0}, singlepenalty},
      // From the cone the far ring is inf - inf: every value is NaN, nothing compares.
      {{10, 1, 1E200, 1}, NAN},
      // A far abscissa makes the true cone area (2 pi X1) exceed the penalty.
      {{10, 1E200, 1, 1}, singlepenalty},
      // From the disks the same abscissa keeps the disks: any cone is larger still.
      {{10, 1E300, 1, 0}, 2 * pi},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(name(r.c));
    setup(r.c.n, r.c.x1, r.c.y1, r.c.shape);
    ASSERT_EQ(hookeJeeves(), searchend::converged);
    EXPECT_EQ(ofkind(displaycall::step).size(), 17u);
    EXPECT_LT(H, EPS);
    if (std::isnan(r.minimum)) {
      EXPECT_TRUE(std::isnan(F0));
    } else {
      EXPECT_EQ(F0, r.minimum);
    }
    reference ref = referencesearch(r.c.n, r.c.x1, r.c.y1, r.c.shape);
    EXPECT_EQ(count, ref.count);
  }
}

TEST(hookejeeves, needstwonodes) {
  for (int16_t n : {1, 0, -3}) {
    setup(n, 1, 2, 1);
    EXPECT_EQ(hookeJeeves(), searchend::abandoned) << n;
    EXPECT_EQ(count, 0);
    EXPECT_TRUE(displaylog.empty());
  }
}

// ---- keys ----

TEST(keys, anykeybutescabandons) {
  for (std::string key : {std::string("a"), std::string("\r"), std::string("\0H", 2), std::string(" ")}) {
    setup(10, 1, 1, 1);
    keypush(key);
    EXPECT_EQ(hookeJeeves(), searchend::abandoned);
    EXPECT_EQ(count, 1);
    ASSERT_EQ(displaylog.size(), 1u);
    EXPECT_EQ(displaylog[0].what, displaycall::trial);
  }
}

TEST(keys, escendstheprogram) {
  setup(10, 1, 1, 1);
  keypush("\x1b");
  try {
    hookeJeeves();
    FAIL() << "the search went on";
  } catch (const programended& e) {
    EXPECT_EQ(e.status, 0);
  }
  EXPECT_EQ(count, 1);
}

TEST(keys, onepollperevaluation) {
  setup(10, 1, 1, 1);
  keypush("x");
  keypush("y");
  EXPECT_EQ(hookeJeeves(), searchend::abandoned);
  EXPECT_EQ(count, 1);
  EXPECT_EQ(keypoll(), "y");
}

// The keyboard is polled after each of the six kinds of evaluation: a key that
// arrives during the first evaluation of each kind stops the search right there.
TEST(keys, polledaftereverykindofevaluation) {
  reference r = referencesearch(10, 1, 1, 1);
  for (char kind : std::string("i+-rpb")) {
    size_t at = r.kinds.find(kind);
    ASSERT_NE(at, std::string::npos) << kind;
    int64_t number = int64_t(at) + 1;
    SCOPED_TRACE(std::string("kind ") + kind + " at evaluation " + std::to_string(number));

    setup(10, 1, 1, 1);
    displaykeyat(number, "q");
    EXPECT_EQ(hookeJeeves(), searchend::abandoned);
    EXPECT_EQ(count, number);
    EXPECT_EQ(displaylog.size(), size_t(number) + ofkind(displaycall::step).size());
    EXPECT_TRUE(ofkind(displaycall::result).empty());

    setup(10, 1, 1, 1);
    displaykeyat(number, "\x1b");
    EXPECT_THROW(hookeJeeves(), programended);
    EXPECT_EQ(count, number);
  }
}

// Ctrl+Break and the interrupt signals are taken after every evaluation too: one
// that comes during the first evaluation of each kind ends the program right
// there, drawn or not.
TEST(keys, breakandsignalsendaftereverykindofevaluation) {
  reference r = referencesearch(10, 1, 1, 1);
  for (int16_t replay : {1, 0}) {
    for (char kind : std::string("i+-rpb")) {
      size_t at = r.kinds.find(kind);
      ASSERT_NE(at, std::string::npos) << kind;
      int64_t number = int64_t(at) + 1;
      for (int sig : {0, SIGINT, SIGTERM}) {
        SCOPED_TRACE(std::string("kind ") + kind + " at evaluation " + std::to_string(number) +
                     (sig ? ", signal " + std::to_string(sig) : ", Ctrl+Break") +
                     (replay ? ", every evaluation drawn" : ""));
        setup(10, 1, 1, 1, replay);
        if (sig)
          displayraiseat(number, sig);
        else
          displaykeyat(number, std::string(2, '\0'));
        try {
          hookeJeeves();
          ADD_FAILURE() << "the search went on to its end";
        } catch (const programended& e) {
          EXPECT_EQ(e.status, 0);
          EXPECT_EQ(e.report, "*Break*");
        }
        EXPECT_EQ(count, number);
        EXPECT_FALSE(interruptpending());
      }
    }
  }
}

}  // namespace
