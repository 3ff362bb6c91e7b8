// The host: chooses the window or the headless frame buffer, paces the states the
// program draws, and saves the end snapshot.
#include "device/host.h"

#include <chrono>
#include <cstdlib>
#include <thread>

#include "device/display.h"
#include "device/ends.h"
#include "device/hostbackend.h"
#include "device/keyscript.h"
#include "device/settings.h"
#include "device/shots.h"
#include "device/textlog.h"

using steadyclock = std::chrono::steady_clock;
using std::chrono::milliseconds;

static std::unique_ptr<hostbackend> backend;
static bool started = false;
static bool windowed = false;                 // the backend's, kept at start
static int beats = 0;                         // pace: beats a second, 0 unthrottled
static uint64_t shown = ~uint64_t(0);         // screen.generation last presented
static steadyclock::time_point lastpresent, lastpump;

// The end snapshot is kept when shots or a key script were asked for; it is
// registered as the program loads, since an end before the host has started
// keeps it too. It runs also when the display has gone, and the window is then
// let go as it stands: tearing it down would talk to the dead connection.
void hostend() {
  if (settings().shotsok && (!settings().shots.empty() || settings().keysgiven)) hostshot("end");
  if (backend && backend->windowed()) {
    if (displaygone())
      (void)backend.release();
    else
      backend.reset();
    started = false;
  }
}
static const bool endregistered = (atend(hostend, false, true), true);

void hoststart() {
  if (started) return;
  started = true;
  textlogstart();
  if (!settings().headless) {
    if (!windowsystem())
      progexit(4, "no display for a window: set TOLM_VIDEO=none to run without one");
    backend = windowbackend(programname(), hostsetpace);
    if (!backend) progexit(4, "cannot open a window: set TOLM_VIDEO=none to run without one");
  } else {
    backend = headlessbackend();
  }
  windowed = backend->windowed();
  beats = settings().fps >= 0 ? settings().fps : windowed ? 30 : 0;
  backend->retitle(beats);
  if (settings().keysgiven) keyscriptset(settings().keys);
  lastpresent = lastpump = steadyclock::now();
}

// Decided once, by the setting: a window that cannot open ends the program.
bool hostheadless() { return settings().headless; }
int hostpace() { return beats; }

void hostsetpace(int b) {
  hoststart();
  beats = b;
  backend->retitle(beats);
}

void hostpresent() {
  hoststart();
  backend->present();
  shown = screen.generation;
  lastpresent = steadyclock::now();
}

void hostpump() {
  hoststart();
  backend->pump(0);
  lastpump = steadyclock::now();
}

// A newly drawn state waits until the one before has been shown for a beat.
static void holdbeat(steadyclock::time_point now) {
  auto due = lastpresent + std::chrono::nanoseconds(1000000000LL / beats);
  while (now < due) {
    int ms = int(std::chrono::duration_cast<milliseconds>(due - now).count());
    if (backend->windowed()) {
      backend->pump(ms > 0 ? ms : 0);
      lastpump = steadyclock::now();
    } else {
      std::this_thread::sleep_for(due - now);
    }
    now = steadyclock::now();
  }
}

// Polls with nothing new to show read no clock: headless they have nothing to do,
// in a window only every 16th asks whether the events are due (a poll takes well
// under a microsecond, the events come every 4 ms).
static unsigned quietpolls = 0;

void hostpoll() {
  if (started && screen.generation == shown) {
    if (!windowed) return;
    if (++quietpolls % 16 != 0) return;
  }
  hoststart();
  auto now = steadyclock::now();
  if (screen.generation != shown) {
    if (beats > 0) {
      holdbeat(now);
      hostpresent();
    } else if (!backend->windowed() || now - lastpresent >= milliseconds(15)) {
      hostpresent();
    }
  }
  if (backend->windowed() && now - lastpump >= milliseconds(4)) hostpump();
}

void hostidle() {
  hoststart();
  if (screen.generation != shown) hostpresent();
  int sleepleft = keyscriptsleepleft();
  int wait = sleepleft > 0 && sleepleft < 10 ? sleepleft : 10;
  if (backend->windowed()) {
    backend->pump(wait);
    lastpump = steadyclock::now();
  } else if (sleepleft > 0) {
    std::this_thread::sleep_for(milliseconds(wait));
  }
}
