// The layers and how they call one another: docs/design.md.
// Ends of the program. Every end runs the clean-ups that the services registered
// (files written out and closed, the sound ended, the end snapshot saved and the
// window closed) and leaves the process with its exit status (exitstatus.h).
//
// This file stands beneath every other service: it calls none of them but the
// keyboard buffer, and learns the rest by registration.
#pragma once
#include <csignal>
#include <string>
#include <string_view>

#include "device/system/exitstatus.h"

[[noreturn]] void progend();                       // normal end, exitnormal
[[noreturn]] void progstop();                      // line break, "STOP" on the text screen; exitstop
[[noreturn]] void runerror(std::string_view words); // e.g. "Illegal function call"; exitrunerror
[[noreturn]] void progexit(int status, std::string_view report); // the common last step
// The window's display has gone away under the program: only the clean-ups that
// can do without it run (files written out and closed, the end snapshot taken
// from the frame buffer; nothing of the window or the sound), then one line on
// standard error and _exit, so that no exit handler waits on the dead
// connection. exitdisplaylost, or the status of an end already under way.
[[noreturn]] void displaylost();
bool displaygone();  // displaylost is under way: a window is to be let go untouched
void breakcheck();                                 // Ctrl+Break pending: "*Break*", then as progend
// SIGINT/SIGTERM/SIGHUP seen (breakcheck acts on it); inline, for the poll's check.
extern volatile std::sig_atomic_t interruptsdue;
inline bool interruptpending() { return interruptsdue > 0; }
void signalcheck();                                // a signal pending: ended as breakcheck ends it
// A wait of up to seconds that a signal cuts short: true when one is pending.
bool signalwait(double seconds);
// For a program that ends itself on a signal (the study): every signal only
// raises the flag, never leaves at once; interrupted() stays true once any has
// come, and interruptsforget() (a forked child) clears both.
void interruptsunforced();
bool interrupted();
void interruptsforget();
bool endbysignal();                                // the end in progress is a signal's
int endingstatus();                                // the status of the end in progress (-1: none)

// A service registers its clean-up when it starts; every end runs them, the last
// registered first, each once however often it was registered. Without options
// a step runs at a real end only; the options, added together, widen that.
constexpr unsigned alsothrown = 1;  // also when the end throws (tests): the next test finds the service new
constexpr unsigned alsolost = 2;    // also when the display has gone: it touches no window system, no sound device
void atend(void (*step)(), unsigned options = 0);

// The screen a report goes on: the display registers a writer that puts a line
// break and the report at its text cursor, and answers what standard error is to
// show: the text screen down to its last written line, or "" for the report alone.
void atreport(std::string (*writer)(std::string_view report));

// Tests: instead of leaving the process, every end throws programended.
struct programended {
  int status;
  std::string report;  // "", "STOP", "*Break*" or the run-time error words
};
void endsthrow(bool on);
