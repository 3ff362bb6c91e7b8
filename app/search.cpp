// The area functional of a broken line and its Hooke-Jeeves minimisation.
//
// Everything is double precision, evaluated in the order the formulas are written;
// the one single-precision quantity is the penalty for a negative ordinate, the
// single 1E+37 widened to double (9.999999933815813E+36).
#include "app/search.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define SEARCH_AVX 1  // a form of the cones ahead four to a register, where the processor has it
#endif

#include "app/display.h"
#include "app/state.h"
#include "device/system/ends.h"
#include "device/host/keyboard.h"
#include "device/keys/keycodes.h"

static const double penalty = double(1e37f);

bool searchwide = true;

// The lateral area of the cone of interval k between ordinates a = Y(k - 1) and
// b = Y(k), in units of pi * X1 / M.
static inline double cone(double a, double b) {
  double t = (b - a) * M / X1;  // slope of the interval
  return std::sqrt(t * t + 1) * (b + a);
}

// Two cones at once, lane by lane the same operations as cone (each rounded as
// the scalar one is): a lane pair of doubles in a vector register.
typedef double lanepair __attribute__((vector_size(16)));

static inline lanepair sqrt2(lanepair x) {
#if defined(__SSE2__)
  return _mm_sqrt_pd(x);
#else
  return lanepair{std::sqrt(x[0]), std::sqrt(x[1])};
#endif
}

// Where X1 is a power of two whose reciprocal is one too, dividing by X1 and
// multiplying by that reciprocal are the same rounding of the same real number:
// the search's cones multiply (set by hookeJeeves, for its X1).
static bool reciprocalexact = false;
static double reciprocal = 1;

static void reciprocalset() {
  int e;
  reciprocal = 1 / X1;
  reciprocalexact = std::isfinite(reciprocal) && std::fabs(std::frexp(X1, &e)) == 0.5 &&
                    std::fabs(std::frexp(reciprocal, &e)) == 0.5;
}

static inline lanepair cones(lanepair a, lanepair b) {
  const lanepair m = {double(M), double(M)}, one = {1, 1};
  lanepair t = (b - a) * m;
  if (reciprocalexact)
    t = t * lanepair{reciprocal, reciprocal};
  else
    t = t / lanepair{X1, X1};
  return sqrt2(t * t + one) * (b + a);
}

#if SEARCH_AVX
// Four cones at once, where the processor has AVX (haveavx): lane by lane the
// operations of cone again.
typedef double quad __attribute__((vector_size(32)));

// M, the reciprocal of X1 and X1 four times, as cones reads them.
struct quadconstants {
  quad m, r, x1;
  bool exact;
};

[[gnu::target("avx"), gnu::always_inline]] inline quadconstants quadsnow() {
  const double m = M, r = reciprocal, x1 = X1;
  quadconstants q;
  q.m = quad{m, m, m, m};
  q.r = quad{r, r, r, r};
  q.x1 = quad{x1, x1, x1, x1};
  q.exact = reciprocalexact;
  return q;
}

[[gnu::target("avx"), gnu::always_inline]] inline quad cones4(quad a, quad b, const quadconstants& q) {
  const quad one = {1, 1, 1, 1};
  quad t = (b - a) * q.m;
  if (q.exact)
    t = t * q.r;
  else
    t = t / q.x1;
  return quad(_mm256_sqrt_pd(__m256d(t * t + one))) * (b + a);
}

static bool avxsupported() {
  __builtin_cpu_init();  // this may run before the library's own start
  return __builtin_cpu_supports("avx");
}
static const bool haveavx = avxsupported();
#endif

// The functional from its parts: end ordinates y1 and yn, the sum s of the cones,
// and whether an ordinate of nodes 2..N is negative (s becomes the penalty). The
// two end rings, then the cones between the nodes.
static inline double endsof(double y1, double yn) { return std::fabs(1 - y1 * y1) + std::fabs(Y1 * Y1 - yn * yn); }
static inline double areaof(double y1, double yn, double s, bool negative) {
  if (y1 < 0) return penalty;
  if (negative) s = penalty;
  return PI * (endsof(y1, yn) + s * X1 / M);
}

double surfaceArea(int16_t n, const std::vector<double>& y, int64_t& count) {
  count = count + 1;
  double s = 0;
  bool negative = false;
  for (int16_t k = 2; k <= n; ++k) {
    s = cone(y[k - 1], y[k]) + s;
    negative = negative || y[k] < 0;
  }
  const double value = areaof(y[1], y[n], s, negative);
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

void searchsetup(int16_t n, double x1, double y1, int16_t replay, int16_t shape) {
  PI = 4 * std::atan(1.0);
  EPS = 1E-6;
  pictureReady = 0;
  N = n;
  M = static_cast<int16_t>(N - 1);
  X1 = x1;
  Y1 = y1;
  replayAll = replay;
  initialShape = shape;
  initialPoint();
}

// The search's own evaluation. surfaceArea above works every term out anew; the
// search changes one ordinate at a time, so it keeps the terms of the base point
// and their running sums, in the order surfaceArea adds them. A trial on node i
// changes only the terms of intervals i and i + 1: the sums before them are the
// base's, the additions after them are done again in order with the base's
// terms. No rounding changes, so every value is the double surfaceArea gives
// for the same point; the base again is worth the value it was given.
//
// The additions after the changed terms are a chain, each waiting for the one
// before; independent chains go side by side at the cost of one. So the trials
// of two nodes are worked out in one walk, in eight lanes: the plus and minus
// trial on node i, and those on node i + 1 for each way the move on node i can
// end (base kept, plus taken, minus taken); near the far end, where the chains
// are short, a node alone in two lanes. The walk is pure arithmetic: the
// evaluations are then counted, shown and polled one by one as before. A sweep
// goes up the nodes, so a walk needs the base's running sums only where it
// starts; it leaves them where the next one starts.
namespace {

constexpr int lanes = 8;
std::vector<double> term;     // term[k], k = 2..N: the cone of interval k at the base
std::vector<double> partial;  // partial[k]: term[2] + ... + term[k] added in order; partial[1] = 0
                              // (during a sweep right only where the next walk starts)
int negatives;                // base ordinates below zero among nodes 2..N

// One trial of a walk: its node and ordinate, its new terms of the intervals
// first..last (at most two) whose cones it changes, its running sums at the
// node and the two intervals after it, its whole sum and whether an ordinate
// of nodes 2..N is negative with it.
struct trial {
  int node, first, last;
  double ordinate;
  double newterm[2];
  double at[3];  // sums at intervals node, node + 1, node + 2 (those up to N)
  double sum;
  bool negative;
  bool firstbelow;  // the ordinate of node 1 is below zero: the penalty
  double ends;      // the end rings' part of the value (endsof)
  bool fails;   // known to be no better than the base: its sum left unfinished
  bool summed;  // sum is the whole sum (else it is worked out when needed)
};
trial walks[lanes];
trial* walked = walks;  // the lanes of the walk being gone through: walks, or a planned move's

// The ordinates of node 1 and node N with trial t.
void endsset(trial& t, double y1, double yn) {
  t.firstbelow = y1 < 0;
  t.ends = endsof(y1, yn);
}

#if SEARCH_AVX
// The base's terms four at a time from interval 2 on, as far as fours go;
// returns the first interval left.
[[gnu::target("avx")]] int termsquads(int n) {
  const double* b = B.data();
  double* t = term.data();
  const quadconstants q = quadsnow();
  int k = 2;
  for (; k + 3 <= n; k += 4) {
    const quad a = quad(_mm256_loadu_pd(b + k - 1)), z = quad(_mm256_loadu_pd(b + k));
    _mm256_storeu_pd(t + k, __m256d(cones4(a, z, q)));
  }
  return k;
}
#endif

// The base is B: all its terms and sums afresh; returns its value.
double rebase() {
  const int n = N;
  if (term.size() != size_t(n + 3)) {
    term.assign(n + 3, 0.0);
    partial.assign(n + 3, 0.0);
  }
  partial[1] = 0;
  // The cones two (or four) at a time, then their sums in order.
  const double* b = B.data();
  int k = 2;
#if SEARCH_AVX
  if (haveavx && searchwide) k = termsquads(n);
#endif
  for (; k + 1 <= n; k += 2) {
    const lanepair c = cones(lanepair{b[k - 1], b[k]}, lanepair{b[k], b[k + 1]});
    term[k] = c[0];
    term[k + 1] = c[1];
  }
  if (k == n) term[k] = cone(b[k - 1], b[k]);
  negatives = 0;
  double s = 0;
  for (k = 2; k <= n; ++k) {
    s = term[k] + s;
    partial[k] = s;
    if (b[k] < 0) ++negatives;
  }
  return areaof(B[1], B[n], s, negatives > 0);
}

// The eight lanes' running sums s[] from interval from on, the base's terms added.
// Two lanes to a vector register: each lane's additions are exactly the scalar ones.

[[gnu::noinline]] void chains(double* s, int from) {
  const int n = N;
  const double* t = term.data();
  lanepair a = {s[0], s[1]}, b = {s[2], s[3]}, c = {s[4], s[5]}, d = {s[6], s[7]};
  for (int k = from; k <= n; ++k) {
    const lanepair tk = {t[k], t[k]};
    a = tk + a;
    b = tk + b;
    c = tk + c;
    d = tk + d;
  }
  const lanepair all[4] = {a, b, c, d};
  for (int l = 0; l < lanes; ++l) s[l] = all[l / 2][l % 2];
}

// Node i alone: its two trials in lanes 0 and 1.
void walksingle(int i) {
  const int n = N;
  walked = walks;
  const lanepair v = {B[i] + H, B[i] - H};
  const int others = negatives - (i >= 2 && B[i] < 0);
  lanepair into = {}, outof = {};
  if (i >= 2) into = cones(lanepair{B[i - 1], B[i - 1]}, v);
  if (i < n) outof = cones(v, lanepair{B[i + 1], B[i + 1]});
  lanepair s;
  for (int l = 0; l < 2; ++l) {
    trial& t = walked[l];
    t.node = i;
    t.ordinate = v[l];
    t.first = i > 2 ? i : 2;
    t.last = i < n ? i + 1 : n;
    int c = 0;
    double at = 0;  // no interval ends at node 1
    if (i >= 2) {
      t.newterm[c++] = into[l];
      at = t.newterm[0] + partial[i - 1];
    }
    t.at[0] = at;
    if (i < n) {
      t.newterm[c] = outof[l];
      at = t.at[1] = t.newterm[c] + at;
    }
    s[l] = at;
    t.negative = others + (i >= 2 && v[l] < 0) > 0;
    endsset(t, i == 1 ? v[l] : B[1], i == n ? v[l] : B[n]);
  }
  if (i + 2 <= n) {
    const lanepair t2 = {term[i + 2], term[i + 2]};
    s = t2 + s;
    walked[0].at[2] = s[0];
    walked[1].at[2] = s[1];
    const double* t = term.data();
    for (int k = i + 3; k <= n; ++k) {
      const lanepair tk = {t[k], t[k]};
      s = tk + s;
    }
  }
  walked[0].sum = s[0];
  walked[1].sum = s[1];
  walked[0].fails = walked[1].fails = false;
  walked[0].summed = walked[1].summed = true;
}

// Nodes i and i + 1, at least two intervals after them (i + 3 <= N): lane l < 2
// the trial B(i) + H or B(i) - H; lane 2 + 2 o + m the trial B(i+1) + H (m = 0)
// or B(i+1) - H (m = 1) after the move on node i ended with o: 0 base kept,
// 1 plus taken, 2 minus taken.
void walkpair(int i) {
  const int n = N, j = i + 1;
  walked = walks;
  const double v[3] = {B[i], B[i] + H, B[i] - H};
  const lanepair w = {B[j] + H, B[j] - H};
  const lanepair moved = {v[1], v[2]};
  lanepair into = {};
  if (i >= 2) into = cones(lanepair{B[i - 1], B[i - 1]}, moved);
  const lanepair outof = cones(moved, lanepair{B[j], B[j]});
  const lanepair later = cones(w, lanepair{B[j + 1], B[j + 1]});
  lanepair between[3];  // node j's trials after each ending o of node i's move
  for (int o = 0; o < 3; ++o) between[o] = cones(lanepair{v[o], v[o]}, w);
  double s[lanes];
  // The running sum at interval i after each ending of node i's move.
  double at[3];
  at[0] = partial[i];
  for (int o = 1; o <= 2; ++o) {
    trial& t = walked[o - 1];
    t.node = i;
    t.ordinate = v[o];
    t.first = i > 2 ? i : 2;
    t.last = j;
    int c = 0;
    if (i >= 2) {
      t.newterm[c++] = into[o - 1];
      at[o] = t.newterm[0] + partial[i - 1];
    } else {
      at[o] = 0;  // no interval ends at node 1
    }
    t.at[0] = at[o];
    t.newterm[c] = outof[o - 1];
    s[o - 1] = t.at[1] = t.newterm[c] + at[o];
  }
  for (int o = 0; o < 3; ++o) {
    for (int m = 0; m < 2; ++m) {
      const int l = 2 + 2 * o + m;
      trial& t = walked[l];
      t.node = j;
      t.ordinate = w[m];
      t.first = j;
      t.last = j + 1;
      t.newterm[0] = between[o][m];
      t.newterm[1] = later[m];
      s[l] = t.at[0] = t.newterm[0] + at[o];
    }
  }
  // Interval j + 1: node i's trials add the base's term, node j's their own;
  // then interval j + 2 and on, the base's terms for all.
  for (int l = 0; l < 2; ++l) s[l] = walked[l].at[2] = term[j + 1] + s[l];
  for (int l = 2; l < lanes; ++l) s[l] = walked[l].at[1] = walked[l].newterm[1] + s[l];
  for (int l = 0; l < lanes; ++l) s[l] = term[j + 2] + s[l];
  for (int l = 2; l < lanes; ++l) walked[l].at[2] = s[l];
  chains(s, j + 3);
  const int others = negatives - (i >= 2 && B[i] < 0) - (B[j] < 0);
  for (int o = 1; o <= 2; ++o) {
    trial& t = walked[o - 1];
    t.sum = s[o - 1];
    t.negative = others + (B[j] < 0) + (i >= 2 && v[o] < 0) > 0;
    endsset(t, i == 1 ? v[o] : B[1], B[n]);
  }
  for (int o = 0; o < 3; ++o) {
    for (int m = 0; m < 2; ++m) {
      const int l = 2 + 2 * o + m;
      trial& t = walked[l];
      t.sum = s[l];
      t.negative = others + (i >= 2 && v[o] < 0) + (w[m] < 0) > 0;
      endsset(t, i == 1 ? v[o] : B[1], B[n]);
    }
  }
  for (trial& t : walks) {
    t.fails = false;
    t.summed = true;
  }
}

// Where no trial no better than the base is drawn, trials need not be finished.
// Past its changed terms a trial's running sum and the base's have the same
// terms added in the same order, and a rounded addition of the same number to
// the larger of two sums never gives the smaller result: a trial on node i,
// 2 <= i < N, whose sum at interval i + 1 is not below the base's there ends no
// lower, nor does its area, the ends being the base's. Such a trial fails as
// it is (fails), its value unworked. This holds where the base and the trial
// both take the cones' path (no negative ordinate in either).
//
// A trial that is below there almost always ends below, and the move then
// takes it; the move that keeps the base is certain. So the sweep plans a run
// of nodes ahead, each on the base the moves before it are expected to leave,
// and works the whole sums of the trials expected to be taken side by side, in
// one walk up the intervals (their chains share the base's terms, which no move
// before theirs has changed). The run is then gone through move by move; a
// move that ends otherwise than planned ends the run there. A run may end with
// node N: its trials change the far ring, so neither fails as it is, and
// their sums are whole at once; the plus trial is planned as taken.
constexpr int planmost = 24, chainmost = 8;
trial planned[planmost][2];
int plannedend[planmost];  // the ending each planned move is expected to have

#if SEARCH_AVX
// Where the processor has AVX, the cones a planned node's trials may need are
// worked out four to a register before the run's endings are known, so that
// no square root waits for the move before: for the node c of the run (node
// j = i + c < N), its plus and minus trial's cones of interval j after each
// way the move on node j - 1 may end (lanes 0, 1: B(j - 1) kept; 4, 5:
// B(j - 1) + H taken; 6, 7: B(j - 1) - H taken; the run's first node has
// only the first, node i - 1 being done), and of interval j + 1 (lanes 2, 3).
// Without AVX the twice as many square roots cost more than the wait: plan
// works the two it needs.
constexpr int aheadblock = 8;  // nodes worked out at a time, as the run gets to them
double ahead[planmost][8];

// The cones ahead of the run from node i, for its nodes from..to - 1.
[[gnu::target("avx")]] void conesahead(int i, int from, int to) {
  const double* b = B.data();
  const double h = H;
  const quadconstants q = quadsnow();
  for (int j = from; j < to; ++j) {
    double* c = ahead[j - i];
    const double v0 = b[j] + h, v1 = b[j] - h, before = b[j - 1], after = b[j + 1];
    const quad first = cones4(quad{before, before, v0, v1}, quad{v0, v1, after, after}, q);
    _mm256_storeu_pd(c, __m256d(first));
    if (j == i) continue;
    const double plus = before + h, minus = before - h;
    const quad moved = cones4(quad{plus, plus, minus, minus}, quad{v0, v1, v0, v1}, q);
    _mm256_storeu_pd(c + 4, __m256d(moved));
  }
}

#endif

// Plans the nodes from i on (2 <= i <= N); returns how many (0: none can be).
int plan(int i) {
  const int n = N;
  if (negatives > 0 || B[1] < 0) return 0;
  const double ends = endsof(B[1], B[n]);  // no planned move before node N changes an end
  double before = B[i - 1];  // B(i - 1) as the moves before leave it
  // The base's running sums at intervals i - 1 .. i + 2 as the moves before leave them.
  double p[4] = {partial[i - 1], partial[i], i < n ? partial[i + 1] : 0, 0};
  const double* tk = term.data();
  double chainsum[chainmost];
  int chainfrom[chainmost], chainof[chainmost];
  int chains = 0, count = 0;
#if SEARCH_AVX
  const bool wide = haveavx && searchwide;
  int worked = 0, previous = 0;  // nodes whose cones are ahead; the ending of the move before
#endif
  int j = i;
  for (; j < n && count < planmost && chains < chainmost; ++j, ++count) {
    const lanepair v = {B[j] + H, B[j] - H};
    if (v[0] < 0 || v[1] < 0) break;  // the penalty's path: not planned
    lanepair into, outof;
#if SEARCH_AVX
    if (wide) {
      if (count == worked) {
        const int to = std::min(std::min(j + aheadblock, n), i + planmost);
        conesahead(i, j, to);
        worked += to - j;
      }
      const double* c = ahead[count];
      const double* in = previous == 0 ? c : c + 2 + 2 * previous;
      into = lanepair{in[0], in[1]};
      outof = lanepair{c[2], c[3]};
    } else
#endif
    {
      into = cones(lanepair{before, before}, v);
      outof = cones(v, lanepair{B[j + 1], B[j + 1]});
    }
    int ending = 0;
    for (int l = 0; l < 2; ++l) {
      trial& t = planned[count][l];
      t.node = j;
      t.ordinate = v[l];
      t.ends = ends;  // first, last, negative and firstbelow go unread (valueof, accept)
      t.newterm[0] = into[l];
      t.newterm[1] = outof[l];
      t.at[0] = t.newterm[0] + p[0];
      t.at[1] = t.newterm[1] + t.at[0];
      if (j + 2 <= n) t.at[2] = tk[j + 2] + t.at[1];
      t.sum = t.at[1];  // the whole sum when j + 1 = N
      t.fails = t.at[1] >= p[2];
      t.summed = j + 2 > n;
      if (!t.fails && ending == 0) {
        ending = l + 1;
        if (!t.summed) {
          chainsum[chains] = t.at[2];
          chainfrom[chains] = j + 3;
          chainof[chains++] = 2 * count + l;
        }
      }
    }
    plannedend[count] = ending;
#if SEARCH_AVX
    previous = ending;
#endif
    if (ending > 0) {
      const trial& t = planned[count][ending - 1];
      before = t.ordinate;
      p[1] = t.at[0];
      p[2] = t.at[1];
      if (j + 2 <= n) p[3] = t.at[2];
    } else {
      before = B[j];
      p[2] = tk[j + 1] + p[1];
      if (j + 2 <= n) p[3] = tk[j + 2] + p[2];
    }
    p[0] = p[1];
    p[1] = p[2];
    p[2] = p[3];
  }
  if (count < planmost && chains < chainmost && j == n) {
    // Node N: the far ring with each trial; the sums end with its interval.
    const lanepair v = {B[n] + H, B[n] - H};
    if (v[0] >= 0 && v[1] >= 0) {
      const lanepair into = cones(lanepair{before, before}, v);
      for (int l = 0; l < 2; ++l) {
        trial& t = planned[count][l];
        t.node = n;
        t.ordinate = v[l];
        t.ends = endsof(B[1], v[l]);
        t.newterm[0] = into[l];
        t.sum = t.at[0] = t.newterm[0] + p[0];
        t.fails = false;
        t.summed = true;
      }
      plannedend[count++] = 1;
    }
  }
  if (chains > 0) {
    // Each chain adds the base's terms from its own interval on; before it, a
    // zero, which leaves a sum as it is.
    typedef long long maskpair __attribute__((vector_size(16)));
    lanepair s[chainmost / 2] = {}, from[chainmost / 2] = {};
    int lowest = n + 1;
    for (int c = 0; c < chainmost; ++c) {
      s[c / 2][c % 2] = c < chains ? chainsum[c] : 0;
      from[c / 2][c % 2] = c < chains ? chainfrom[c] : n + 1;
      if (c < chains && chainfrom[c] < lowest) lowest = chainfrom[c];
    }
    for (int k = lowest; k <= n; ++k) {
      const lanepair kk = {double(k), double(k)}, t = {tk[k], tk[k]};
      for (int q = 0; q < chainmost / 2; ++q)
        s[q] = lanepair(maskpair(t) & maskpair(kk >= from[q])) + s[q];
    }
    for (int c = 0; c < chains; ++c) {
      trial& t = planned[chainof[c] / 2][chainof[c] % 2];
      t.sum = s[c / 2][c % 2];
      t.summed = true;
    }
  }
  return count;
}

// The value of the trial of lane l; a sum not yet whole is finished first from
// interval node + 1 on (the base's terms there are still those it was planned on).
// A planned trial (see plan) has no ordinate below the axis.
template <bool planned>
double valueof(int l) {
  trial& t = walked[l];
  if (!t.summed) {
    double s = t.at[1];
    for (int k = t.node + 2; k <= N; ++k) s = term[k] + s;
    t.sum = s;
    t.summed = true;
  }
  if (planned) return PI * (t.ends + t.sum * X1 / M);
  if (t.firstbelow) return penalty;  // as areaof
  return PI * (t.ends + (t.negative ? penalty : t.sum) * X1 / M);
}

// The trial of lane l becomes the base; the caller sets B of its node. The
// running sums go as far as the next walk needs them. A planned trial changes
// the terms of intervals node and node + 1 (node N: its own alone), and no
// ordinate is below the axis.
template <bool planned>
void accept(int l) {
  const trial& t = walked[l];
  if (planned) {
    const int j = t.node;
    term[j] = t.newterm[0];
    partial[j] = t.at[0];
    if (j == N) return;
    term[j + 1] = t.newterm[1];
    partial[j + 1] = t.at[1];
    if (j + 2 <= N) partial[j + 2] = t.at[2];
    return;
  }
  for (int k = t.first; k <= t.last; ++k) term[k] = t.newterm[k - t.first];
  for (int k = t.node; k <= t.node + 2 && k <= N; ++k) partial[k] = t.at[k - t.node];
  if (t.node >= 2) negatives += (t.ordinate < 0) - (B[t.node] < 0);
}

// Node i's move kept the base: its sums from interval i on as far as the next
// walk needs them (the two intervals after i).
void keepbase(int i) {
  for (int k = i + 1; k <= i + 2 && k <= N; ++k) partial[k] = term[k] + partial[k - 1];
}

}  // namespace

// The whole poll of the keyboard after an evaluation, where pollquiet cannot
// tell it has nothing to do. Esc ends the program; false: another key asks to
// abandon the search. Ctrl+Break and the interrupt signals are taken here too,
// after every evaluation: a search may run long.
[[gnu::noinline]] static bool polled() {
  std::string key = keypoll();
  breakcheck();
  if (key.empty()) return true;
  if (key == keytext(keyesc)) progend();
  return false;
}

// The value of the point Y, worked out by the caller: counted, handed to the
// display where it may draw it (showcalled tells inline), then one poll of the
// keyboard (see polled); most polls find nothing to do, as pollquiet tells inline.
static inline bool evaluated(double value) {
  count = count + 1;
  F = value;
  if (showcalled(value)) showTrial(Y, N, value);
  if (pollquiet()) return true;
  return polled();
}

// The trial of lane l evaluated. One that fails as it is (see plan) is
// shown with the base's value, which is not drawn either; its own is worked
// out only if a key stops the search on it.
template <bool planned>
static bool tried(int l) {
  if (!walked[l].fails) return evaluated(valueof<planned>(l));
  if (evaluated(FB)) return true;
  F = valueof<planned>(l);
  return false;
}

// Exploratory move on coordinate i with its trials walked in lanes up and
// up + 1: plus first, then minus, each accepted only if strictly better than
// the base; then the base is evaluated again. Returns how it ended (0 base
// kept, 1 plus, 2 minus taken), -1 when a key abandons the search.
template <bool planned = false>
static int explore(int16_t i, int up) {
  int ending = 0;
  Y[i] = walked[up].ordinate;
  if (!tried<planned>(up)) return -1;
  if (F < FB) {
    ending = 1;
  } else {
    Y[i] = walked[up + 1].ordinate;
    if (!tried<planned>(up + 1)) return -1;
    if (F < FB) {
      ending = 2;
    } else {
      Y[i] = B[i];
      F = FB;  // the base point again
    }
  }
  if (ending > 0) {
    accept<planned>(up + ending - 1);
  } else {
    keepbase(i);
  }
  B[i] = Y[i];
  if (!evaluated(F)) return -1;
  FB = F;
  return ending;
}

// The sweep: where the chains are long, nodes two by two in one walk; the
// last few nodes alone, whose chains are short (a walk of two nodes works out
// eight trials to use four).
const int pairfrom = 24;  // at least this many intervals after the first node of a pair

static bool sweep() {
  for (int16_t i = 1; i <= N;) {
    const int ahead = i >= 2 && showsnone(FB) ? plan(i) : 0;
    if (ahead > 0) {
      for (int k = 0; k < ahead; ++k, ++i) {
        walked = planned[k];
        const int ending = explore<true>(i, 0);
        if (ending < 0) return false;
        if (ending != plannedend[k]) {
          ++i;
          break;
        }
      }
    } else if (N - i >= pairfrom) {
      walkpair(i);
      const int ending = explore(i, 0);
      if (ending < 0) return false;
      if (explore(int16_t(i + 1), 2 + 2 * ending) < 0) return false;
      i = int16_t(i + 2);
    } else {
      walksingle(i);
      if (explore(i, 0) < 0) return false;
      i = int16_t(i + 1);
    }
  }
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
  reciprocalset();
  showStart();
  if (!evaluated(rebase())) return searchend::abandoned;  // Y is B
  FB = F;
  patternMade = 0;
  F0 = FB;
  for (;;) {
    if (!sweep()) return searchend::abandoned;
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
