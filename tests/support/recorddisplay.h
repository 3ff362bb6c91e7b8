// Recording stand-in for the search display: showTrial, showStep and showResult
// write what they are handed, and the program state they would read, into a log
// that tests inspect. The result screen does not wait for a key. Which trials
// the display would draw is decided as the display does (every one with
// replayAll = 1, else the first and each below the last one drawn).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct displaycall {
  enum kind { trial, step, result } what;
  double value;                 // trial: the area; step: the new H; result: F0
  int64_t count;                // count at the call
  double FB, F0;                // the search's base and reference values at the call
  std::vector<double> ordinates; // trial: Y(1..N) (index 0 unused), when asked for
  bool drawn = true;             // trial: the display would draw it (else its value is no matter)
};

extern std::vector<displaycall> displaylog;
extern bool displayrecording;   // false: the calls are only counted (benchmarks)
extern bool displayordinates;   // true: every trial keeps a copy of Y
// true: as the program's display, only the trials it would draw are wanted
// (callbar is drawbar) and recorded; false, as displayreset leaves it, every
// trial is wanted (callbar NaN) and recorded. The key and signal plans count
// the trials handed over: they are for the second way.
extern bool displaydrawnonly;
extern int64_t displaycalls;    // calls of any kind since displayreset

// Empties the log and the key plan and sets recording on, ordinates and
// drawn-only off.
void displayreset();
// When the trial with this number (1 = the first of the search) is shown, the key
// text is pushed to the keyboard, so the poll after that evaluation finds it.
void displaykeyat(int64_t trialnumber, const std::string& key);
// The same for a signal, raised when that trial is shown.
void displayraiseat(int64_t trialnumber, int sig);
