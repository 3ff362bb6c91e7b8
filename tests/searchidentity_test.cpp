// The search with its own incremental evaluation against the straightforward
// search (every term anew): on many cases from a fixed seed, each with every
// evaluation drawn and with only the improvements, the same ending, count, F0,
// FB, H and every bit of B, and every call of the display in the same order,
// each trial the display draws with the same double (a trial it would not draw
// may be handed another value: the search need not finish it); and, with a
// display that wants only the trials it draws, those same calls.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "app/search.h"
#include "app/state.h"
#include "device/host/keyboard.h"
#include "tests/support/recorddisplay.h"
#include "tests/support/searchoracle.h"
#include "tests/support/splitmix.h"

namespace {

struct searchcase {
  int16_t n;
  double x1, y1;
  int16_t shape;
  int16_t replay;  // replayAll: 1 every evaluation drawn, 0 the improvements
};

std::string name(const searchcase& c) {
  char text[120];
  std::snprintf(text, sizeof text, "N=%d X1=%.17g Y1=%.17g %s, %s drawn", c.n, c.x1, c.y1,
                c.shape ? "cone" : "disks", c.replay ? "every evaluation" : "improvements");
  return text;
}

uint64_t bits(double v) {
  uint64_t b;
  std::memcpy(&b, &v, sizeof b);
  return b;
}

// What a search leaves: its results and every call of the display.
struct outcome {
  searchend end;
  int64_t count;
  double F0, FB, H;
  std::vector<double> B;
  std::vector<displaycall> calls;
};

// One search of the case, abandoned by a key after cap evaluations if it has not
// converged by then; drawnonly: the display wants only the trials it draws, as
// the program's does (the straightforward search hands it every one still).
outcome run(const searchcase& c, int64_t cap, searchend (*search)(), bool drawnonly) {
  keyflush();
  displayreset();
  displaydrawnonly = drawnonly;
  displaykeyat(cap, "q");
  searchsetup(c.n, c.x1, c.y1, c.replay, c.shape);
  F = FB = F0 = 0;  // what the display sees of them before the first base value
  outcome o;
  o.end = search();
  o.count = count;
  o.F0 = F0;
  o.FB = FB;
  o.H = H;
  o.B = B;
  o.calls.swap(displaylog);
  return o;
}

// What the cases between them reached.
struct coverage {
  int converged = 0, penalty = 0, infinite = 0, nan = 0;
  int64_t evaluations = 0;
  void add(const outcome& o) {
    converged += o.end == searchend::converged;
    bool p = false, i = false, n = false;
    for (const displaycall& c : o.calls) {
      if (c.what != displaycall::trial) continue;
      p = p || (std::fabs(c.value) >= 1E36 && std::isfinite(c.value));
      i = i || std::isinf(c.value);
      n = n || std::isnan(c.value);
    }
    penalty += p;
    infinite += i;
    nan += n;
    evaluations += o.count;
  }
};

// The two searches' outcomes; false (the first difference reported) if they part.
bool same(const outcome& fast, const outcome& slow) {
  bool ok = fast.end == slow.end && fast.count == slow.count && bits(fast.F0) == bits(slow.F0) &&
            bits(fast.FB) == bits(slow.FB) && bits(fast.H) == bits(slow.H) &&
            fast.B.size() == slow.B.size() && fast.calls.size() == slow.calls.size();
  for (size_t k = 0; ok && k < fast.B.size(); ++k) ok = bits(fast.B[k]) == bits(slow.B[k]);
  if (!ok) {
    EXPECT_EQ(fast.end, slow.end);
    EXPECT_EQ(fast.count, slow.count);
    EXPECT_EQ(bits(fast.F0), bits(slow.F0)) << fast.F0 << " against " << slow.F0;
    EXPECT_EQ(bits(fast.FB), bits(slow.FB)) << fast.FB << " against " << slow.FB;
    EXPECT_EQ(bits(fast.H), bits(slow.H));
    EXPECT_EQ(fast.B, slow.B);
    EXPECT_EQ(fast.calls.size(), slow.calls.size());
    return false;
  }
  for (size_t e = 0; e < fast.calls.size(); ++e) {
    const displaycall &a = fast.calls[e], &b = slow.calls[e];
    const bool valued = a.what != displaycall::trial || b.drawn;
    if (a.what != b.what || a.drawn != b.drawn || (valued && bits(a.value) != bits(b.value)) ||
        a.count != b.count || bits(a.FB) != bits(b.FB) || bits(a.F0) != bits(b.F0)) {
      ADD_FAILURE() << "display call " << e + 1 << " (evaluation " << a.count << "): kind "
                    << a.what << (a.drawn ? " drawn" : "") << " value " << a.value << " against kind "
                    << b.what << (b.drawn ? " drawn" : "") << " value " << b.value;
      return false;
    }
  }
  return true;
}

// Both searches on one case, the display handed every trial; then, where they
// converged, again with the display handed only the trials it draws. False
// (the first difference reported) if they part.
bool same(const searchcase& c, int64_t cap, coverage& seen) {
  outcome slow = run(c, cap, oraclesearch, false);
  seen.add(slow);
  SCOPED_TRACE(name(c));
  if (!same(run(c, cap, hookeJeeves, false), slow)) return false;
  if (slow.end != searchend::converged) return true;
  SCOPED_TRACE("only the drawn trials handed over");
  return same(run(c, cap, hookeJeeves, true), run(c, cap, oraclesearch, true));
}

// Ten thousand cases in four shards that CTest runs side by side: N from 2 to 99,
// X1 and Y1 spread logarithmically from 1E-3 to 1E3, both starts (from the disks
// the penalty comes at once: the first minus trial is below the axis).
class seeded : public ::testing::TestWithParam<int> {};

TEST_P(seeded, cases) {
  const int cases = 2500;  // each in both ways of drawing: a few seconds a shard
  generator g{uint64_t(20261224 + GetParam())};
  coverage seen;
  int failures = 0;
  for (int c = 0; c < cases && failures < 3; ++c) {
    searchcase s;
    s.n = int16_t(2 + g.next() % 98);
    s.x1 = g.spread(1E-3, 1E3);
    s.y1 = g.spread(1E-3, 1E3);
    s.shape = int16_t(c & 1);
    searchwide = c % 3 != 2;  // a third of the cases with the cones two to a register
    for (s.replay = 0; s.replay <= 1; ++s.replay)
      if (!same(s, 3000, seen)) ++failures;
  }
  searchwide = true;
  std::printf("%d cases: %d converged, %d reached the penalty, %lld evaluations\n", cases,
              seen.converged, seen.penalty, (long long)seen.evaluations);
  EXPECT_GT(seen.converged, 2 * cases / 3);  // every case is counted once in each way
  EXPECT_GT(seen.penalty, 2 * cases / 3);
}
INSTANTIATE_TEST_SUITE_P(shards, seeded, ::testing::Range(0, 4));

// Extreme end points: areas beyond the penalty, beyond every double (infinities),
// inf - inf in the far ring (NaN everywhere); tiny ones near the underflow.
TEST(searchidentity, extremecases) {
  generator g{7};
  coverage seen;
  int failures = 0;
  const int cases = 400;
  for (int c = 0; c < cases && failures < 3; ++c) {
    searchcase s;
    s.n = int16_t(2 + g.next() % 98);
    const bool hugex = g.next() % 2, hugey = g.next() % 2;
    s.x1 = hugex ? g.spread(1E15, 1E300) : g.spread(1E-300, 1E3);
    s.y1 = hugey ? g.spread(1E15, 1E300) : g.spread(1E-300, 1E3);
    s.shape = int16_t(c & 1);
    searchwide = c % 3 != 2;
    for (s.replay = 0; s.replay <= 1; ++s.replay)
      if (!same(s, 1500, seen)) ++failures;
  }
  searchwide = true;
  std::printf("%d cases: %d converged, %d penalty, %d infinite, %d NaN\n", cases, seen.converged,
              seen.penalty, seen.infinite, seen.nan);
  EXPECT_GT(seen.penalty, 2 * cases / 4);  // every case is counted once in each way
  EXPECT_GT(seen.infinite, 2 * cases / 10);
  EXPECT_GT(seen.nan, 2 * cases / 20);
}

}  // namespace
