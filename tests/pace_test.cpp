// The schedule of drawn states, on a clock of the test's own: N beats a second
// show N states a second whatever a state costs below a beat, a late state does
// not push the rest back, and a pause or a new pace starts the schedule afresh.
#include <gtest/gtest.h>

#include "device/host/pace.h"

namespace {
using std::chrono::milliseconds;
using std::chrono::nanoseconds;
using std::chrono::seconds;

// States shown in the first ten seconds of a search whose states take `cost`
// each to draw (the cost of state k from costof(k)).
template <typename F>
int shownin10s(int pace, F costof) {
  paceschedule s;
  pacereset(s, pace);
  pacetime t{}, end = t + seconds(10);
  int shown = 0;
  for (int k = 0;; ++k) {
    t += costof(k);
    pacetime due = pacedue(s, t);
    EXPECT_GE(due, t);
    t = due;  // shown at its deadline
    if (t >= end) return shown;
    ++shown;
  }
}

TEST(Pace, StatesASecondWhateverTheyCostBelowABeat) {
  struct {
    int pace;
    int costms;
  } cases[] = {{30, 0}, {30, 5}, {30, 20}, {30, 33}, {60, 0}, {60, 10}, {60, 16}, {1, 900}, {15, 60}};
  for (auto c : cases)
    EXPECT_EQ(shownin10s(c.pace, [&](int) { return milliseconds(c.costms); }), c.pace * 10)
        << c.pace << " a second, " << c.costms << " ms a state";
}

// A state that takes a beat and a half is shown at once, late, and the next
// keeps its own deadline: no beat is lost.
TEST(Pace, ALateStateDoesNotPushTheRestBack) {
  EXPECT_EQ(shownin10s(30, [](int k) { return milliseconds(k % 50 == 7 ? 50 : 3); }), 300);
}

// A program that cannot keep up is never held at all.
TEST(Pace, TooSlowToKeepUpIsNeverHeld) {
  paceschedule s;
  pacereset(s, 30);
  pacetime t{};
  for (int k = 0; k < 100; ++k) {
    t += milliseconds(70);
    EXPECT_EQ(pacedue(s, t), t) << k;
  }
}

// After a pause (the program waited for keys) the next state shows at once and
// the beats count from it.
TEST(Pace, APauseStartsTheScheduleAfresh) {
  paceschedule s;
  pacereset(s, 30);
  pacetime t{};
  EXPECT_EQ(pacedue(s, t), t);
  EXPECT_EQ(pacedue(s, t), t + nanoseconds(33333333));
  t += seconds(5);
  EXPECT_EQ(pacedue(s, t), t);
  EXPECT_EQ(pacedue(s, t + milliseconds(1)), t + nanoseconds(33333333));
  EXPECT_EQ(pacedue(s, t + milliseconds(1)), t + nanoseconds(66666666));
}

// Deadlines are whole beats from the origin: at 30 a second beat 30000 falls at
// exactly 1000 s, no rounding added up.
TEST(Pace, DeadlinesDoNotDrift) {
  paceschedule s;
  pacereset(s, 30);
  pacetime t{}, due{};
  for (int k = 0; k <= 30000; ++k) due = pacedue(s, t), t = due;
  EXPECT_EQ(due, pacetime{} + seconds(1000));
}

// A new pace starts afresh: the first state after it shows at once.
TEST(Pace, ANewPaceStartsAfresh) {
  paceschedule s;
  pacereset(s, 1);
  pacetime t{};
  pacedue(s, t);
  EXPECT_EQ(pacedue(s, t), t + seconds(1));
  pacereset(s, 60);
  EXPECT_EQ(pacedue(s, t), t);
  EXPECT_EQ(pacedue(s, t), t + nanoseconds(16666666));
  pacereset(s, 0);  // unthrottled: never held
  EXPECT_EQ(pacedue(s, t), t);
}

// One ladder both ways; off-ladder paces step to the nearest rung.
TEST(Pace, OneLadderBothWays) {
  const int ladder[] = {1, 2, 4, 8, 15, 30, 60, 120, 240, 480, 960, 0};
  for (int i = 0; i + 1 < 12; ++i) {
    EXPECT_EQ(pacestep(ladder[i], +1), ladder[i + 1]);
    EXPECT_EQ(pacestep(ladder[i + 1], -1), ladder[i]);
  }
  EXPECT_EQ(pacestep(1, -1), 1);
  EXPECT_EQ(pacestep(0, +1), 0);
  struct {
    int from, up, down;
  } off[] = {{25, 30, 15}, {3, 4, 2}, {1000, 0, 960}, {10000, 0, 960}, {100, 120, 60}};
  for (auto o : off) {
    EXPECT_EQ(pacestep(o.from, +1), o.up) << o.from;
    EXPECT_EQ(pacestep(o.from, -1), o.down) << o.from;
  }
}

}  // namespace
