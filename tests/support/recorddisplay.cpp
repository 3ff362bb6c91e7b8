// Recording stand-in for the search display (see recorddisplay.h).
#include "tests/support/recorddisplay.h"

#include <cmath>
#include <csignal>
#include <cstdint>
#include <utility>

#include "app/display.h"
#include "app/state.h"
#include "device/host/keyboard.h"

std::vector<displaycall> displaylog;
bool displayrecording = true;
bool displayordinates = false;
bool displaydrawnonly = false;
int64_t displaycalls = 0;
double drawbar = NAN, callbar = NAN;

static int64_t trials = 0;  // trials shown since displayreset
static double drawnarea;    // the value of the last trial drawn
static std::vector<std::pair<int64_t, std::string>> keyplan;
static std::vector<std::pair<int64_t, int>> signalplan;
static int64_t nextplanned = INT64_MAX;  // the first trial after this one with a key or a signal

void displayreset() {
  displaylog.clear();
  displayrecording = true;
  displayordinates = false;
  displaydrawnonly = false;
  displaycalls = 0;
  trials = 0;
  drawbar = callbar = NAN;
  keyplan.clear();
  signalplan.clear();
  nextplanned = INT64_MAX;
}

static void plan(int64_t trialnumber) {
  if (trialnumber > trials && trialnumber < nextplanned) nextplanned = trialnumber;
}

void displaykeyat(int64_t trialnumber, const std::string& key) {
  keyplan.emplace_back(trialnumber, key);
  plan(trialnumber);
}

void displayraiseat(int64_t trialnumber, int sig) {
  signalplan.emplace_back(trialnumber, sig);
  plan(trialnumber);
}

// The keys and signals of this trial, in the order they were planned by kind.
[[gnu::noinline]] static void planned() {
  nextplanned = INT64_MAX;
  for (const auto& [at, key] : keyplan) {
    if (at == trials) keypush(key);
    plan(at);
  }
  for (const auto& [at, sig] : signalplan) {
    if (at == trials) std::raise(sig);
    plan(at);
  }
}

[[gnu::noinline]] static void record(displaycall::kind what, double value, bool drawn = true) {
  displaylog.push_back({what, value, count, FB, F0, {}, drawn});
}

[[gnu::noinline]] static void recordtrial(const std::vector<double>& y, int16_t n, double value, bool drawn) {
  record(displaycall::trial, value, drawn);
  if (displayordinates) displaylog.back().ordinates.assign(y.begin(), y.begin() + n + 1);
}

// Nothing drawn of drawnarea or above once a trial has been, unless every one is.
static void barsset() {
  drawbar = trials > 0 && replayAll == 0 ? drawnarea : NAN;
  callbar = displaydrawnonly ? drawbar : NAN;
}

void showStart() { barsset(); }

void showTrial(const std::vector<double>& y, int16_t n, double value) {
  const bool drawn = !(trials > 0 && replayAll == 0 && value >= drawnarea);
  if (drawn) drawnarea = value;
  ++trials;
  ++displaycalls;
  barsset();
  if (displayrecording && (drawn || !displaydrawnonly)) recordtrial(y, n, value, drawn);
  if (trials == nextplanned) planned();
}

void showStep(double h) {
  ++displaycalls;
  if (displayrecording) record(displaycall::step, h);
}

void showResult() {
  ++displaycalls;
  if (displayrecording) record(displaycall::result, F0);
}
