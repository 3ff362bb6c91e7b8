// Web Audio beneath the music queue, for the web build. The queue's entries are
// handed to the page (web/page-sound.js) as they come, each with its start on one
// continuous time line, entry k at (units before it) / 400 seconds after the
// line began, so notes follow each other without gaps; the page plays each tone
// as the native player does (the soft square wave, rising and falling over a
// few milliseconds at its ends). Entries leave the queue when their time is
// over. A line starts afresh when the queue has run dry. A muted tone is handed
// on as silence of the same length.
#include <emscripten.h>

#include <algorithm>
#include <cstdint>
#include <deque>
#include <vector>

#include "device/sound/audio.h"
#include "device/sound/audio_web.h"
#include "device/sound/soundqueue.h"

EM_JS(void, pagetone, (int freq, double start, double seconds), {
  Module.page.tone(freq, start, seconds);
});
EM_JS(void, pagehush, (), { Module.page.hush(); });
EM_JS(void, pagecancel, (), { Module.page.cancel(); });

static bool playing = false;
static double linestart = 0;        // seconds on the page's clock
static uint64_t lineunits = 0;      // units handed on since the line began
struct handed {
  double start, end;
  uint16_t freq;
  bool muted;
};
static std::deque<handed> ends;     // the entries handed on, front first
static bool held = false;           // the PC halted (Pause): the tones called back
static double heldat = 0;

static double now() { return emscripten_get_now() / 1000; }

bool audioopen() {
  playing = true;
  ends.clear();
  return true;
}

void audioclose() {
  if (playing) pagehush();
  playing = false;
}

bool audioisopen() { return playing; }

// The PC halted: the tones handed on are called back; when it goes on, what
// was left of them is handed on again, as much later as the halt lasted.
static void hold(double t) {
  if (soundheld() && !held) {
    held = true, heldat = t;
    pagecancel();
  } else if (!soundheld() && held) {
    held = false;
    double shift = t - heldat;
    linestart += shift;
    for (handed& h : ends) {
      double from = std::max(h.start, heldat);
      if (h.end > heldat && h.freq != 0 && !h.muted) pagetone(h.freq, from + shift, h.end - from);
      h.start += shift, h.end += shift;
    }
  }
}

void audioturn() {
  if (!playing) return;
  double t = now();
  hold(t);
  if (held) return;
  while (!ends.empty() && ends.front().end <= t) {
    soundpop();
    ends.pop_front();
  }
  std::vector<soundentry> queue = soundpending();
  for (std::size_t k = ends.size(); k < queue.size(); ++k) {
    if (ends.empty()) linestart = t, lineunits = 0;
    const soundentry& e = queue[k];
    double start = linestart + lineunits / 400.0;
    lineunits += e.units;
    double end = linestart + lineunits / 400.0;
    bool muted = soundmuted();
    if (e.freq != 0 && !muted) pagetone(e.freq, start, end - start);
    ends.push_back({start, end, e.freq, muted});
  }
}
