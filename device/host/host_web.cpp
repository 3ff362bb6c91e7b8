// The browser host: the emulated monitor in a web page's canvas, keys from the
// page's keyboard events, and every wait of the program as a turn of the
// browser's event loop (Asyncify). The page's side is web/page.js, reached
// through Module.page.
//
// The page shows the newest frame handed over at its next animation frame. The
// program yields to the browser only when a display frame is due (about 60 a
// second), when the pace holds a state, or
// while it waits for a key, a sleep or the music. So an unthrottled search runs
// on between frames instead of stopping at every drawn state.
//
// A page opened with a key script (?keys=) runs as the headless host does: the
// script's keys alone, no keyboard, no sound; it still shows what is drawn and
// says what is to be heard (the page's live region).
#include <emscripten.h>
#include <time.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "device/sound/audio_web.h"
#include "device/screen/cp866.h"
#include "device/system/ends.h"
#include "device/screen/frame.h"
#include "device/host/controls.h"
#include "device/host/hostbackend.h"
#include "device/host/sparseclock.h"
#include "device/keys/keybuffer.h"
#include "device/keys/keycodes.h"
#include "device/sound/soundqueue.h"

// ---- the page's side

EM_JS(void, pageframe, (const uint8_t* rgba, int w, int h), { Module.page.frame(rgba, w, h); });
EM_JS(int, pagekey, (), { return Module.page.nextkey(); });
EM_JS(void, pagepace, (int pace), { Module.page.pace(pace); });
EM_JS(void, pagemuted, (int muted), { Module.page.muted(!!muted); });
EM_JS(void, pagepaused, (int paused), { Module.page.paused(!!paused); });
EM_JS(void, pageyield, (int ms), {
  Asyncify.handleSleep(function(wake) { Module.page.yield(ms, wake); });
});
EM_JS(void, pagesay, (int kind, const char* text), { Module.page.say(kind, UTF8ToString(text)); });
// The places whose texts the page reads from the text log, x and y in pairs
// (x -1: any x on row y), at most room pairs; -1: every text.
EM_JS(int, pagetextplaces, (int* out, int room), {
  const places = Module.page.textPlaces ? Module.page.textPlaces() : null;
  if (!places) return -1;
  const n = Math.min(places.length, room);
  for (let i = 0; i < n; ++i) {
    HEAP32[(out >> 2) + 2 * i] = places[i][0] === null ? -1 : places[i][0];
    HEAP32[(out >> 2) + 2 * i + 1] = places[i][1];
  }
  return n;
});
EM_JS(int, pageprogram, (char* out, int room), {
  return stringToUTF8(Module.page.program || "minsurf", out, room);
});

std::string programname() {
  char name[64];
  pageprogram(name, sizeof name);
  return name;
}

// ---- frames and turns

static bool framenew = false;       // drawn since last handed to the page
static sparseclock::clock::time_point lastturn;  // when the program last yielded
// The gap between turns that are not waits: a display frame (a 60th of a second).
static const auto framegap = std::chrono::microseconds(1000000 / 60);

// The frame is rendered as the page's image data, in place: the page reads it
// at its next animation frame, while the program waits (it is written again
// only at the program's next turn).
static void handframe() {
  static framepicture frame;
  framerenderrgba(frame);
  pageframe(reinterpret_cast<const uint8_t*>(frame.pixels.data()), frame.width, frame.height);
  framenew = false;
}

// Yield to the browser for ms milliseconds (0: just a turn of its event loop).
static void pageturn(int ms) {
  if (framenew) handframe();
  audioturn();
  pageyield(ms);
  lastturn = sparseclock::clock::now();
  audioturn();
}

// A turn only when a display frame is due (asked at every drawn state: the
// clock is read sparingly).
static void turnifdue() {
  static sparseclock asked;
  if (asked.read() && asked.now() - lastturn >= framegap) pageturn(0);
}

// Every sleep of the program (std::this_thread::sleep_for and the like) yields.
extern "C" int nanosleep(const struct timespec* req, struct timespec* rem) {
  long long ms = req->tv_sec * 1000LL + (req->tv_nsec + 999999) / 1000000;
  pageturn(int(ms > 1000000 ? 1000000 : ms));
  if (rem) rem->tv_sec = 0, rem->tv_nsec = 0;
  return 0;
}

// Every end hands the last frame over, so that the page's canvas holds it.
static const bool finalframe = (atend(handframe), true);

// ---- keys and the page's commands

constexpr int scanflag = 0x1000000;     // 0, scan code
constexpr int commandflag = 0x2000000;  // a control of the page

// The page's controls, as the window's hotkeys do them; the page shows the sound.
static void command(int c, int pace, void (*setpace)(int)) {
  if (c < int(control::mute) || c > int(control::resume)) return;
  controldo(control(c), pace, setpace);
  if (control(c) == control::mute) pagemuted(soundmuted());
}

static void takekeys(int pace, void (*setpace)(int)) {
  for (int v; (v = pagekey()) >= 0;) {
    if (v & commandflag) {
      if (setpace) command(v & 0xFF, pace, setpace);
    } else if (v & scanflag) {
      keypush(scan(v & 0xFF));  // scan 0 is Ctrl+Break
    } else if (v < 32) {
      keypush(std::string(1, char(v)));
    } else {
      int b = cp866byte(char32_t(v));
      if (b >= 0) keypush(std::string(1, char(b)));
    }
  }
}

namespace {
class webpage : public hostbackend {
 public:
  explicit webpage(void (*host)(int)) : typing(host != nullptr), setpace(host) {}
  bool windowed() const override { return typing; }
  // The host presents a window at most at its pace (or every 15 ms
  // unthrottled): the frame goes to the page at once, to be shown at its next
  // animation frame. A scripted run presents every drawn state, and is never
  // pumped: it hands a frame over only when it yields.
  void present() override {
    framenew = true;
    if (typing)
      handframe();
    else
      turnifdue();
  }
  void pump(int waitms) override {
    if (waitms > 0)
      pageturn(waitms);
    else
      turnifdue();
    takekeys(pace, setpace);
  }
  void retitle(int b) override {
    pace = b;
    pagepace(b);
    pagepaused(keyhalted());
  }
  bool speaks() const override { return true; }
  bool logstext(int x, int y) const override {
    static int places[64][2];
    static const int n = pagetextplaces(&places[0][0], 64);
    if (n < 0) return true;
    for (int i = 0; i < n; ++i)
      if (places[i][1] == y && (places[i][0] == x || places[i][0] == -1)) return true;
    return false;
  }
  void say(int kind, const std::string& utf8) override { pagesay(kind, utf8.c_str()); }

 private:
  bool typing;               // the page's keyboard (no key script)
  void (*setpace)(int);      // the host's, for the pace buttons
  int pace = 0;
};
}  // namespace

bool windowsystem() { return true; }
std::unique_ptr<hostbackend> windowbackend(const std::string&, void (*setpace)(int), std::string&) {
  return std::make_unique<webpage>(setpace);
}
std::unique_ptr<hostbackend> headlessbackend() { return std::make_unique<webpage>(nullptr); }
