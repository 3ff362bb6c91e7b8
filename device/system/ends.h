// The layers and how they call one another: docs/design.md.
// Ends of the program. Every end runs the clean-ups that the services registered
// (files written out and closed, the sound ended, the end snapshot saved and the
// window closed) and leaves the process with its exit status:
//   0 progend, Ctrl+Break, window closed, interrupt    1 progstop ("STOP")
//   2 run-time error report                             3 key script ended
//   4 cannot start (no display, a bad setting, a malformed key script)
//   5 the display was lost (its server ended or the connection broke)
//
// This file stands beneath every other service: it calls none of them but the
// keyboard buffer, and learns the rest by registration.
#pragma once
#include <string>
#include <string_view>

[[noreturn]] void progend();                       // normal end, status 0
[[noreturn]] void progstop();                      // line break, "STOP" on the text screen
[[noreturn]] void runerror(std::string_view words); // e.g. "Illegal function call"
[[noreturn]] void progexit(int status, std::string_view report); // the common last step
// The window's display has gone away under the program: only the clean-ups that
// can do without it run (files written out and closed, the end snapshot taken
// from the frame buffer; nothing of the window or the sound), then one line on
// standard error and _exit, so that no exit handler waits on the dead
// connection. Status 5, or that of an end already under way.
[[noreturn]] void displaylost();
bool displaygone();  // displaylost is under way: a window is to be let go untouched
void breakcheck();                                 // Ctrl+Break pending: "*Break*", then as progend
bool interruptpending();                           // SIGINT/SIGTERM/SIGHUP seen (breakcheck acts on it)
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
// registered first. A step alsothrown runs also when the end throws (tests), so
// that the next test finds the service as new; a step alsolost runs also when
// the display has gone (it touches no window system and no sound device).
void atend(void (*step)(), bool alsothrown = false, bool alsolost = false);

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
