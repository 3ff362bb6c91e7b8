// Ends of the program. Every end writes out and closes open files, saves the
// end snapshot when asked to, and leaves the process with its exit status:
//   0 progend, Ctrl+Break, window closed, interrupt    1 progstop ("STOP")
//   2 run-time error report                             3 key script ended
//   4 cannot start (no display, malformed key script)
#pragma once
#include <string>
#include <string_view>

[[noreturn]] void progend();                       // normal end, status 0
[[noreturn]] void progstop();                      // line break, "STOP" on the text screen
[[noreturn]] void runerror(std::string_view words); // e.g. "Illegal function call"
[[noreturn]] void progexit(int status, std::string_view report); // the common last step
void breakcheck();                                 // Ctrl+Break pending: "*Break*", then as progend
bool interruptpending();                           // SIGINT/SIGTERM seen (breakcheck acts on it)

// Tests: instead of leaving the process, every end throws programended.
struct programended {
  int status;
  std::string report;  // "", "STOP", "*Break*" or the run-time error words
};
void endsthrow(bool on);
