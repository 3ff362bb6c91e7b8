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

using steadyclock = std::chrono::steady_clock;
using std::chrono::milliseconds;

static std::unique_ptr<hostbackend> backend;
static bool started = false;
static int beats = 0;                         // pace: beats a second, 0 unthrottled
static uint64_t shown = ~uint64_t(0);         // screen.generation last presented
static steadyclock::time_point lastpresent, lastpump;

static const char* env(const char* name) {
  const char* v = std::getenv(name);
  return v ? v : "";
}

static int readpace(bool windowed) {
  std::string v = env("TOLM_FPS");
  if (v.empty()) return windowed ? 30 : 0;
  char* rest = nullptr;
  long n = std::strtol(v.c_str(), &rest, 10);
  if (*rest || n < 0 || n > 10000) progexit(4, "TOLM_FPS must be a number of frames a second, 0 for no limit");
  return int(n);
}

void hoststart() {
  if (started) return;
  started = true;
  bool headless = std::string(env("TOLM_VIDEO")) == "none";
  if (!headless) {
    if (!*env("DISPLAY") && !*env("WAYLAND_DISPLAY"))
      progexit(4, "no display for a window: set TOLM_VIDEO=none to run without one");
    backend = windowbackend(programname());
    if (!backend) progexit(4, "cannot open a window: set TOLM_VIDEO=none to run without one");
  } else {
    backend = headlessbackend();
  }
  beats = readpace(backend->windowed());
  backend->retitle();
  if (const char* keys = std::getenv("TOLM_KEYS")) keyscriptset(keys);
  lastpresent = lastpump = steadyclock::now();
}

// Before the host starts, the setting tells what it will be.
bool hostheadless() {
  if (!backend) return std::string(env("TOLM_VIDEO")) == "none";
  return !backend->windowed();
}
int hostpace() { return beats; }

void hostsetpace(int b) {
  hoststart();
  beats = b;
  backend->retitle();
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

void hostpoll() {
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

// The end snapshot is kept when shots or a key script were asked for.
void hostend() {
  if (*env("TOLM_SHOTS") || std::getenv("TOLM_KEYS")) hostshot("end");
  if (backend && backend->windowed()) {
    backend.reset();
    started = false;
  }
}
