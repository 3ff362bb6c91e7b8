// The ends of the program: progend, progstop, the run-time error report, Ctrl+Break
// and the interrupt signals all come to progexit, which runs the registered
// clean-ups (files, sound, host) and leaves with the exit status.
//
// A display that goes away under the window comes to displaylost instead: only
// the clean-ups that can do without the display, and the process leaves with
// _exit.
//
// SIGINT, SIGTERM and SIGHUP only raise a flag and wake the wait under way
// (signalwait); the next breakcheck ends the program the orderly way, as after
// Ctrl+Break. A second signal waits for that end; a third ends the process at
// once, the forced way out: the files lose nothing, since every fileput has
// already reached the operating system. SIGPIPE is ignored, and so is SIGXFSZ:
// a file-size limit fails the write, as a full disk does.
//
// On standard error a report that the end wrote on the text screen comes with
// the screen down to its last line (what was shown before it tells where it
// happened); a report given to progexit alone (a used-up key script, a program
// that cannot start) comes alone.
#include "device/system/ends.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "device/keys/keybuffer.h"

static bool throwing = false;
void endsthrow(bool on) { throwing = on; }

volatile std::sig_atomic_t interruptsdue = 0;      // a signal not yet acted on
static volatile std::sig_atomic_t received = 0;    // any signal since the start
static volatile std::sig_atomic_t strikes = 0;     // signals toward this end: the third leaves at once
static volatile std::sig_atomic_t forcing = 1;
static int wakefds[2] = {-1, -1};                  // written by each signal, read by signalwait

extern "C" void oninterrupt(int) {
  int saved = errno;
  received = 1;
  strikes = strikes + 1;
  if (strikes >= 3 && forcing) _exit(exitnormal);
  interruptsdue = 1;
  if (wakefds[1] >= 0) {
    char b = 0;
    (void)!::write(wakefds[1], &b, 1);
  }
  errno = saved;
}

static bool installsignals() {
#ifndef __EMSCRIPTEN__
  if (::pipe2(wakefds, O_CLOEXEC | O_NONBLOCK) != 0) wakefds[0] = wakefds[1] = -1;
#endif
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
  std::signal(SIGXFSZ, SIG_IGN);
  return true;
}
// Installed before main, so that a window system's own handler (which only
// takes an unclaimed signal) leaves them in place.
static const bool signalsinstalled = installsignals();

bool interrupted() { return received > 0; }
void interruptsforget() {
  interruptsdue = 0;
  received = 0;
  strikes = 0;
}
void interruptsunforced() { forcing = 0; }

bool signalwait(double seconds) {
  using clock = std::chrono::steady_clock;
  auto until = clock::now() + std::chrono::duration_cast<clock::duration>(std::chrono::duration<double>(seconds));
  for (;;) {
    if (interruptsdue > 0) return true;
    auto left = until - clock::now();
    if (left <= clock::duration::zero()) return false;
#ifdef __EMSCRIPTEN__
    std::this_thread::sleep_for(left);  // no signals there; the sleep yields to the page
#else
    long long ms = std::chrono::ceil<std::chrono::milliseconds>(left).count();
    pollfd p{wakefds[0], POLLIN, 0};
    if (::poll(&p, 1, int(ms < 1000 ? ms : 1000)) > 0) {
      char b[64];
      while (::read(wakefds[0], b, sizeof b) > 0) {
      }
    }
#endif
  }
}

void signalcheck() {
  if (interruptsdue > 0) breakcheck();
}

// The registered clean-ups, as many as the services register. Services may
// register while the program is still being loaded, and an end may come while
// it is being unloaded: the table is made at its first use and never taken down.
struct endstep {
  void (*run)();
  unsigned options;
  bool begun;  // a real end has run it (or is running it)
};
static std::vector<endstep>& steps() {
  static std::vector<endstep>* const table = new std::vector<endstep>;
  return *table;
}

void atend(void (*step)(), unsigned options) {
  for (const endstep& s : steps())
    if (s.run == step) return;
  steps().push_back({step, options, false});
}

static std::string (*reportwriter)(std::string_view) = nullptr;
void atreport(std::string (*writer)(std::string_view)) { reportwriter = writer; }

// By index: a step that registered another would move the table.
static void cleanup(bool thrown) {
  for (int i = int(steps().size()) - 1; i >= 0; --i) {
    if (thrown && !(steps()[i].options & alsothrown)) continue;
    if (!thrown) steps()[i].begun = true;
    steps()[i].run();
  }
}

static bool ending = false;  // an end in progress: a fault inside it must not recurse
static bool signalend = false;  // ... and it is the end of SIGINT, SIGTERM or SIGHUP
bool endbysignal() { return signalend; }
static std::string shown;    // what standard error shows of a report written on the screen
static bool exiting = false; // progexit under way: its status and report
static int endstatus = 0;
static std::string endreport;
int endingstatus() { return exiting ? endstatus : -1; }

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
    strikes = 0;  // the end is over: the next signal begins another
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
    throw programended{exitdisplaylost, ""};
  }
  gone = true;
  bool under = exiting;
  int status = under ? endstatus : exitdisplaylost;
  std::string report = under ? endreport : "";
  ending = exiting = true;
  for (int i = int(steps().size()) - 1; i >= 0; --i)
    if ((steps()[i].options & alsolost) && !steps()[i].begun) {
      steps()[i].begun = true;
      steps()[i].run();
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

void progend() { progexit(exitnormal, ""); }

void progstop() {
  reportline("STOP");
  progexit(exitstop, "STOP");
}

void runerror(std::string_view words) {
  if (ending && !throwing) _exit(exitrunerror);
  ending = true;
  reportline(words);
  ending = false;
  progexit(exitrunerror, words);
}

void breakcheck() {
  bool signalled = interruptsdue > 0;
  if (!breakpending() && !signalled) return;
  interruptsdue = 0;
  signalend = signalled;
  keyflush();
  reportline("*Break*");
  progexit(exitnormal, "*Break*");
}
