// The pace of drawn states: a fixed schedule of deadlines, one a beat. The state
// drawn for beat k is shown at origin + k beats, whatever showing the one before
// cost, so N beats a second show N states a second as long as a state takes
// less than a beat on average. A state drawn late (past its deadline, by less
// than a beat) is shown at once and the schedule goes on; a program that falls
// further behind, has waited for keys or changed the pace starts it afresh.
#pragma once
#include <chrono>
#include <cstdint>

using pacetime = std::chrono::steady_clock::time_point;

struct paceschedule {
  int pace = 0;        // a second; 0: no schedule (unthrottled)
  bool running = false;
  pacetime origin{};    // deadline of beat 0
  int64_t beat = 0;     // the next beat
};

// The schedule at a new pace, started afresh by the next state.
void pacereset(paceschedule& s, int pace);
// When the state drawn by now is to be shown: its beat's deadline, or now when
// that has passed; the schedule moves on to the next beat.
pacetime pacedue(paceschedule& s, pacetime now);

// The schedule's clock stood still for d (the PC halted): its deadlines move on by d.
void paceshift(paceschedule& s, std::chrono::steady_clock::duration d);

// The pace one step faster (+1) or slower (-1) along one ladder both ways:
// 1, 2, 4, 8, 15, 30, 60, 120, 240, 480, 960, unthrottled (0). A pace off the
// ladder steps to the nearest rung in that direction.
int pacestep(int pace, int direction);
