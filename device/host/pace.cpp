// The schedule of drawn states: deadlines counted from an origin in whole beats
// (k * 10^9 / pace nanoseconds, so no rounding adds up over a long search).
#include "device/host/pace.h"

#include <algorithm>
#include <iterator>

using std::chrono::nanoseconds;

void pacereset(paceschedule& s, int pace) {
  s.pace = pace;
  s.running = false;
}

static pacetime deadline(const paceschedule& s, int64_t beat) {
  return s.origin + nanoseconds(beat * 1000000000LL / s.pace);
}

pacetime pacedue(paceschedule& s, pacetime now) {
  if (s.pace <= 0) return now;
  // Further behind than a beat: the schedule starts again here.
  if (!s.running || now >= deadline(s, s.beat + 1)) {
    s.running = true;
    s.origin = now;
    s.beat = 0;
  }
  pacetime due = std::max(deadline(s, s.beat), now);
  ++s.beat;
  return due;
}

void paceshift(paceschedule& s, std::chrono::steady_clock::duration d) {
  if (s.running) s.origin += d;
}

int pacestep(int b, int direction) {
  static const int ladder[] = {1, 2, 4, 8, 15, 30, 60, 120, 240, 480, 960};
  if (direction > 0) {
    if (b == 0) return 0;
    for (int rung : ladder)
      if (rung > b) return rung;
    return 0;
  }
  if (b == 0) return ladder[std::size(ladder) - 1];
  int slower = 1;
  for (int rung : ladder)
    if (rung < b) slower = rung;
  return slower;
}
