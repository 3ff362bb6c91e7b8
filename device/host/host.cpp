// The host: chooses the window or the headless frame buffer, paces the states the
// program draws, halts the PC on the Pause key, hands every present to the
// recording, saves the end snapshot, and hands the texts for listening to a
// backend that speaks them.
#include "device/host/host.h"

#include <chrono>
#include <cstdlib>

#include "device/screen/display.h"
#include "device/system/ends.h"
#include "device/host/hostbackend.h"
#include "device/keys/keybuffer.h"
#include "device/host/keyscript.h"
#include "device/host/pace.h"
#include "device/host/sparseclock.h"
#include "device/host/speech.h"
#include "device/capture/recording.h"
#include "device/system/options.h"
#include "device/system/settings.h"
#include "device/capture/shots.h"
#include "device/sound/soundqueue.h"
#include "device/capture/textlog.h"

using steadyclock = std::chrono::steady_clock;
using std::chrono::milliseconds;

static std::unique_ptr<hostbackend> backend;
static bool started = false;
static int pace = 0;                          // drawn states a second, 0 unthrottled
static paceschedule schedule;                 // deadlines of the drawn states
static uint64_t shown = ~uint64_t(0);         // screen.generation last presented
static steadyclock::time_point lastpresent, lastpump;
hostquietstate hostquiet;                     // shown: as shown once started; windowed: the backend's

// The Pause key: the PC halts at its next present (a drawn state shown, or a
// turn of a wait for a key); a space lets it run to the present after and halt
// again; any other key resumes it.
static bool haltdue = false;                  // Pause taken: halt at the next present
static bool stepping = false;                 // a space while halted: halt again at the next present
static bool halted = false;
static long long presents = 0;                // drawn states shown
// The pace's clock: in a window the time the viewer saw, the halts left out;
// headless the stated pace, present k at k / pace (30 a second unthrottled).
static steadyclock::time_point clockstart, haltbegan;
static steadyclock::duration haltedfor{0};

static double paceseconds() {
  if (backend && backend->windowed()) {
    auto t = (halted ? haltbegan : steadyclock::now()) - clockstart - haltedfor;
    return std::chrono::duration<double>(t).count();
  }
  return double(presents) / (pace > 0 ? pace : 30);
}

// The end snapshot is kept when shots or a key script were asked for; it is
// registered as the program loads, since an end before the host has started
// keeps it too. It runs also when the display has gone, and the window is then
// let go as it stands: tearing it down would talk to the dead connection.
void hostend() {
  if (settings().shotsok && (!settings().shots.empty() || settings().keysgiven)) hostshot("end");
  // A signal may come as the desktop session ends, the display going with it:
  // nothing of the window is torn down then (the process's end frees it).
  if (endbysignal()) return;
  if (backend && backend->windowed()) {
    if (displaygone())
      (void)backend.release();
    else
      backend.reset();
    started = false;
    hostquiet.shown = ~uint64_t(0);
  }
}
static const bool endregistered = (atend(hostend, alsolost), true);
static void recordend();
static const bool recordregistered = (atend(recordend, alsolost), true);  // a GIF needs no display

// Every end that writes files out finishes a recording, the screen as the end
// left it (a report, say) its last present. It runs before hostend, registered
// after it. A run that ends before the host has started (a fault of its first
// call) is recorded too: one frame, the screen as the end left it; a start
// refused (exitcannotstart) records nothing.
static void recordend() {
  if (!started) {
    if (endingstatus() == exitcannotstart) return;
    recordclock(paceseconds);
    recordrun(false);
  }
  if (!recording()) return;
  if (screen.generation != shown) {
    recordpresent();
    ++presents;
  }
  recordfinish();
}

// A shot of the key script that is the text log, the recording or the end
// snapshot is refused with the settings, before any of them is opened: none
// overwrites another.
static std::string shotsclash(const runsettings& s) {
  if (!s.keysgiven) return "";
  std::string folder = s.shots.empty() ? "" : s.shots.back() == '/' ? s.shots : s.shots + "/";
  for (const auto& [step, file] : keyscriptfiles(s.keys)) {
    std::string line = outputclash(s, step + " of TOLM_KEYS " + folder + file, folder + file);
    if (!line.empty()) return line;
  }
  return "";
}
static const bool clashregistered = (settingscheck(shotsclash), true);

void hoststart() {
  if (started) return;
  started = true;
  hostquiet.shown = shown;
  textlogstart();
  if (!settings().headless) {
    if (!windowsystem())
      progexit(exitcannotstart, "no display for a window: set TOLM_VIDEO=none to run without one");
    std::string why;
    backend = windowbackend(programname(), hostsetpace, why);
    if (!backend)
      progexit(exitcannotstart, "cannot open a window" + (why.empty() ? "" : " (" + why + ")") +
                      ": set TOLM_VIDEO=none to run without one");
  } else {
    backend = headlessbackend();
  }
  hostquiet.windowed = backend->windowed();
  pace = settings().pace >= 0 ? settings().pace : hostquiet.windowed ? 30 : 0;
  pacereset(schedule, pace);
  if (programcommandline().mute) soundmute(true);
  backend->retitle(pace);
  if (settings().keysgiven) keyscriptset(settings().keys);
  lastpresent = lastpump = clockstart = steadyclock::now();
  recordclock(paceseconds);
  recordrun();
}

// Decided once, by the setting: a window that cannot open ends the program.
bool hostheadless() { return settings().headless; }
bool hosttextlogged(int x, int y) { return !backend || backend->logstext(x, y); }
int hostpace() { return pace; }

void hostsetpace(int b) {
  hoststart();
  pace = b;
  pacereset(schedule, b);
  backend->retitle(pace);
}

static void halt();

void hostpresent() {
  hoststart();
  backend->present();
  shown = hostquiet.shown = screen.generation;
  if (hostquiet.windowed) lastpresent = steadyclock::now();  // only a window presents by the clock
  bool wasrecording = recording();
  recordpresent();
  ++presents;
  if (recording() != wasrecording) backend->retitle(pace);  // the recording failed
  if (pausepending()) haltdue = true;
  if (haltdue || stepping) halt();
}

void hostpump() {
  hoststart();
  backend->pump(0);
  lastpump = steadyclock::now();
}

// A newly drawn state waits for its deadline; a window takes its events meanwhile.
// A signal cuts the wait short at any pace: the program ends from here.
static void holduntil(steadyclock::time_point due) {
  for (auto now = steadyclock::now(); now < due; now = steadyclock::now()) {
    signalcheck();
    auto left = due - now;
    int ms = int(std::chrono::duration_cast<milliseconds>(left).count());
    if (backend->windowed() && ms > 0) {
      backend->pump(ms < 10 ? ms : 10);
      lastpump = steadyclock::now();
    } else {
      signalwait(std::chrono::duration<double>(left).count());
    }
  }
  signalcheck();
}

// Polls with nothing new to show read no clock: headless they have nothing to do,
// in a window only every 16th asks whether the events are due (a poll takes well
// under a microsecond, the events come every 4 ms). keypollquiet (keyboard.h)
// counts the same polls inline.
void hostpoll(bool keyswaiting) {
  if (started && screen.generation == shown) {
    if (!hostquiet.windowed) return;
    if (++hostquiet.polls % 16 != 0) return;
  }
  hoststart();
  // Headless and unthrottled, every new state is presented and no clock is read.
  auto now = hostquiet.windowed || pace > 0 ? steadyclock::now() : steadyclock::time_point{};
  if (pausepending()) haltdue = true;
  // Keys waiting are taken as they come: nothing is held or shown until the
  // program has caught up with them.
  if (screen.generation != shown && !keyswaiting) {
    if (pace > 0) {
      holduntil(pacedue(schedule, now));
      hostpresent();
    } else if (!backend->windowed() || haltdue || stepping || now - lastpresent >= milliseconds(15)) {
      hostpresent();  // a step is one drawn state at any pace
    }
  }
  if (backend->windowed() && now - lastpump >= milliseconds(4)) hostpump();
}

// One turn of a wait: a window takes its events for 10 ms, or until the key
// script's sleep is over; headless only a sleep of the script waits. False when
// nothing waited (headless, no sleep).
static bool waitturn() {
  int sleepleft = keyscriptsleepleft();
  int wait = sleepleft > 0 && sleepleft < 10 ? sleepleft : 10;
  if (backend->windowed()) {
    backend->pump(wait);
    lastpump = steadyclock::now();
    return true;
  }
  if (sleepleft <= 0) return false;
  signalwait(wait / 1000.0);
  return true;
}

void hostidle() {
  hoststart();
  if (pausepending()) haltdue = true;
  if (screen.generation != shown) hostpresent();
  else if (haltdue || stepping) halt();  // a wait for a key is a present too
  waitturn();
}

// The halted PC waits for the key that lets it go on: true for a space (one
// step), false for any other key (resume).
static bool haltkey() {
  for (;;) {
    breakcheck();
    keyscripthalted();
    std::string k = keyhalttake();
    if (!k.empty()) return k == " ";
    keyscriptidle();
    if (!waitturn() && keyscriptdone()) {
      breakcheck();  // a Ctrl+Break the script typed last
      progexit(exitscriptended, "key script ended");  // nothing can come to resume it
    }
  }
}

// The PC halted: nothing runs but the window (its events and hotkeys), the key
// script, Ctrl+Break and the signals, which end the program from here. The
// pace's clock and the music stand still. The text log says "pause" and
// "resume", each with the number of drawn states shown so far.
static void halt() {
  bool fromrun = !stepping;
  haltdue = stepping = false;
  halted = true;
  haltbegan = steadyclock::now();
  soundhold(true);
  if (fromrun) {
    // Keys typed from Pause on, and during the steps, wait for the halts.
    textlogline("pause\t" + std::to_string(presents));
    backend->retitle(pace);
  }
  const bool step = haltkey();
  auto now = steadyclock::now();
  haltedfor += now - haltbegan;
  lastpresent += now - haltbegan;
  paceshift(schedule, now - haltbegan);  // the beat goes on where it stopped
  lastpump = now;
  halted = false;
  soundhold(false);
  if (step) {
    stepping = true;
    return;
  }
  keyresume();
  textlogline("resume\t" + std::to_string(presents));
  backend->retitle(pace);
}

// ---- texts for listening: the backend that speaks has them, the search's
// lines at most every searchseconds.

static steadyclock::time_point lastsearch;
static bool searchsaid = false;

bool hostspeaking() { return backend && backend->speaks(); }

void hostsay(saying kind, const std::string& cp866) {
  if (!hostspeaking()) return;
  if (kind == saying::search) {
    lastsearch = steadyclock::now();
    searchsaid = true;
  }
  backend->say(static_cast<int>(kind), listenable(cp866));
}

// Asked at every evaluation of a search: the clock is read sparingly.
bool hostsearchdue() {
  static sparseclock asked;
  if (!hostspeaking()) return false;
  if (!searchsaid) return true;
  return asked.read() && asked.now() - lastsearch >= std::chrono::seconds(searchseconds);
}
