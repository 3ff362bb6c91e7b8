// A clock asked at every turn of a loop whose turns may come microseconds
// apart (every drawn state, every evaluation), where reading it costs as much
// as a turn (in the browser a call out to the page): read at every turn while
// turns come far apart, else at every few, as many as come in about a quarter
// of a millisecond (at most 256: a drawn state of a search may take a
// microsecond). A turn after a long one reads it again at once.
#pragma once
#include <chrono>

class sparseclock {
 public:
  using clock = std::chrono::steady_clock;
  // True when this turn read the clock: now() is then the time.
  bool read() {
    if (--left > 0) return false;
    clock::time_point t = clock::now();
    auto gap = t - last;
    if (gap > std::chrono::milliseconds(1))
      every = 1;
    else if (gap < std::chrono::microseconds(250) && every < 256)
      every *= 2;
    left = every;
    last = t;
    return true;
  }
  clock::time_point now() const { return last; }

 private:
  int every = 1, left = 1;
  clock::time_point last{};
};
