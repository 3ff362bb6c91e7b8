// Recording stand-in for the search display (see recorddisplay.h).
#include "tests/support/recorddisplay.h"

#include <csignal>
#include <utility>

#include "app/display.h"
#include "app/state.h"
#include "device/host/keyboard.h"

std::vector<displaycall> displaylog;
bool displayrecording = true;
bool displayordinates = false;
int64_t displaycalls = 0;

static int64_t trials = 0;  // trials shown since displayreset
static double drawnarea;    // the value of the last trial drawn
static std::vector<std::pair<int64_t, std::string>> keyplan;
static std::vector<std::pair<int64_t, int>> signalplan;

void displayreset() {
  displaylog.clear();
  displayrecording = true;
  displayordinates = false;
  displaycalls = 0;
  trials = 0;
  keyplan.clear();
  signalplan.clear();
}

void displaykeyat(int64_t trialnumber, const std::string& key) {
  keyplan.emplace_back(trialnumber, key);
}

void displayraiseat(int64_t trialnumber, int sig) { signalplan.emplace_back(trialnumber, sig); }

static void record(displaycall::kind what, double value, bool drawn = true) {
  ++displaycalls;
  if (!displayrecording) return;
  displaylog.push_back({what, value, count, FB, F0, {}, drawn});
}

bool showsnone(double value) { return trials > 0 && replayAll == 0 && value >= drawnarea; }

void showTrial(const std::vector<double>& y, int16_t n, double value) {
  const bool drawn = !showsnone(value);
  if (drawn) drawnarea = value;
  ++trials;
  record(displaycall::trial, value, drawn);
  if (displayrecording && displayordinates) displaylog.back().ordinates.assign(y.begin(), y.begin() + n + 1);
  for (const auto& [at, key] : keyplan)
    if (at == trials) keypush(key);
  for (const auto& [at, sig] : signalplan)
    if (at == trials) std::raise(sig);
}

void showStep(double h) { record(displaycall::step, h); }

void showResult() { record(displaycall::result, F0); }
