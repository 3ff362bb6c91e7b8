// The ends of the program: progend, progstop, the run-time error report, Ctrl+Break
// and the interrupt signals all come to progexit, which runs the registered
// clean-ups (files, sound, host) and leaves with the exit status.
//
// A display that goes away under the window comes to displaylost instead: only
// the clean-ups that can do without the display, and the process leaves with
// _exit.
//
// SIGINT, SIGTERM and SIGHUP only raise a flag; the next breakcheck ends the
// program the orderly way, as after Ctrl+Break. A second signal before that ends
// the process at once: the files lose nothing, since every fileput has already
// reached the operating system. SIGPIPE is ignored.
//
// On standard error a report that the end wrote on the text screen comes with
// the screen down to its last line (what was shown before it tells where it
// happened); a report given to progexit alone (a used-up key script, a program
// that cannot start) comes alone.
#include "device/system/ends.h"

#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "device/keys/keybuffer.h"

static bool throwing = false;
void endsthrow(bool on) { throwing = on; }

static volatile std::sig_atomic_t interrupts = 0;

extern "C" void oninterrupt(int) {
  if (interrupts > 0) _exit(0);
  interrupts = 1;
}

static bool installsignals() {
  struct sigaction sa = {};
  sa.sa_handler = oninterrupt;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = SA_RESTART;
  sigaction(SIGINT, &sa, nullptr);
  sigaction(SIGTERM, &sa, nullptr);
  sigaction(SIGHUP, &sa, nullptr);  // the terminal closed: ended as SIGTERM ends it
  // A standard error (or output) that nobody reads any more is no end of the
  // program: the write fails, is ignored, and the end keeps its own status.
  std::signal(SIGPIPE, SIG_IGN);
  return true;
}
// Installed before main, so that a window system's own handler (which only
// takes an unclaimed signal) leaves them in place.
static const bool signalsinstalled = installsignals();

bool interruptpending() { return interrupts > 0; }

// The registered clean-ups. Plain arrays, constant-initialized: services may
// register while the program is still being loaded.
struct endstep {
  void (*run)();
  bool alsothrown, alsolost;
  bool begun;  // a real end has run it (or is running it)
};
static endstep steps[8];
static int stepcount = 0;

void atend(void (*step)(), bool alsothrown, bool alsolost) {
  for (int i = 0; i < stepcount; ++i)
    if (steps[i].run == step) return;
  if (stepcount < 8) steps[stepcount++] = {step, alsothrown, alsolost, false};
}

static std::string (*reportwriter)(std::string_view) = nullptr;
void atreport(std::string (*writer)(std::string_view)) { reportwriter = writer; }

static void cleanup(bool thrown) {
  for (int i = stepcount - 1; i >= 0; --i) {
    if (thrown && !steps[i].alsothrown) continue;
    if (!thrown) steps[i].begun = true;
    steps[i].run();
  }
}

static bool ending = false;  // an end in progress: a fault inside it must not recurse
static bool signalend = false;  // ... and it is the end of SIGINT, SIGTERM or SIGHUP
bool endbysignal() { return signalend; }
static std::string shown;    // what standard error shows of a report written on the screen
static bool exiting = false; // progexit under way: its status and report
static int endstatus = 0;
static std::string endreport;

// The report on standard error: the text screen down to its last written line,
// or the report alone.
static void writereport(std::string_view report) {
  if (report.empty()) return;
  std::string text = !shown.empty() ? shown : std::string(report);
  while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
  text += '\n';
  std::fputs(text.c_str(), stderr);
  std::fflush(stderr);
}

void progexit(int status, std::string_view report) {
  if (throwing) {
    cleanup(true);
    ending = signalend = false;
    shown.clear();
    throw programended{status, std::string(report)};
  }
  if (ending) _exit(status);
  ending = exiting = true;
  endstatus = status;
  endreport = report;
  cleanup(false);
  writereport(report);
  // A signal's end leaves without running the destructors of what may hang on
  // a display or a sound server already gone; the files are written out.
  if (signalend) {
    std::fflush(nullptr);
    _exit(status);
  }
  std::exit(status);
}

static bool gone = false;
bool displaygone() { return gone; }

// Reached from the window system's own error path. An end already under way
// keeps its status and report (its window tear-down is where the loss showed);
// the steps it has begun are not run again.
void displaylost() {
  static constexpr char line[] = "the display was lost: the window is gone\n";
  if (throwing) {
    cleanup(true);
    ending = false;
    shown.clear();
    throw programended{5, ""};
  }
  gone = true;
  bool under = exiting;
  int status = under ? endstatus : 5;
  std::string report = under ? endreport : "";
  ending = exiting = true;
  for (int i = stepcount - 1; i >= 0; --i)
    if (steps[i].alsolost && !steps[i].begun) {
      steps[i].begun = true;
      steps[i].run();
    }
  writereport(report);
  std::fputs(line, stderr);
  std::fflush(stderr);
  _exit(status);
}

// A line break and the report at the text cursor of mode 0. A graphics screen
// keeps its picture (it is the end snapshot); the report then goes to standard
// error only.
static void reportline(std::string_view report) {
  shown = reportwriter ? reportwriter(report) : std::string();
}

void progend() { progexit(0, ""); }

void progstop() {
  reportline("STOP");
  progexit(1, "STOP");
}

void runerror(std::string_view words) {
  if (ending && !throwing) _exit(2);
  ending = true;
  reportline(words);
  ending = false;
  progexit(2, words);
}

void breakcheck() {
  bool signalled = interrupts > 0;
  if (!breakpending() && !signalled) return;
  interrupts = 0;
  signalend = signalled;
  keyflush();
  reportline("*Break*");
  progexit(0, "*Break*");
}
