// The emulated speaker: the music macro language, the background queue of sound
// entries, and the console beep.
//
// musplay turns a music string into sound entries (a tone and the silence that
// follows it under normal or staccato articulation, or a silence alone) and
// appends them to the queue (soundqueue.h). A player takes them from the front
// as time passes: the SDL audio callback (audio.cpp), or, without an audio
// device, the silent player here, which retires entries by the clock whenever
// the queue is looked at.
#include "device/sound/sound.h"

#include <chrono>

#include "device/sound/audio.h"
#include "device/system/ends.h"
#include "device/system/settings.h"
#include "device/sound/soundqueue.h"

// ---- music state: changed only by music strings, never reset

enum class articulation { legato, normal, staccato };
struct musicstate {
  int tempo = 120;    // quarter notes per minute, 32..255
  int octave = 4;     // 0..6
  int length = 4;     // default note value, 1..64
  articulation art = articulation::normal;
  bool background = false;
};
static musicstate music;

// ---- clocks: the real one, or the hand clock of the tests

static bool handclock = false;
static double handnow = 0;

double soundtime() {
  if (handclock) return handnow;
  static const auto start = std::chrono::steady_clock::now();
  // Time the PC was halted does not pass for the music.
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() - soundheldseconds();
}

void soundhandclock(bool on) { handclock = on; }
void soundadvance(double seconds) { handnow += seconds; }

// Wait until the clock shows t (the hand clock simply moves there).
static void waituntil(double t) {
  if (handclock) {
    if (t > handnow) handnow = t;
    return;
  }
  // A signal ends the program at once, whatever the note's length.
  double dt = t - soundtime();
  if (dt > 0 && signalwait(dt)) signalcheck();
}

// ---- players

enum class player { unopened, silent, device, closed };
static player current = player::unopened;

static double headstart = 0;  // silent player: when the front entry began

static double unitsseconds(uint32_t units) { return units / 400.0; }

// Silent player: retire every entry whose time is over.
static void retire() {
  if (current != player::silent) return;
  double now = soundtime();
  soundentry e;
  while (soundfront(e) && headstart + unitsseconds(e.units) <= now) {
    headstart += unitsseconds(e.units);
    soundpop();
  }
}

static bool wantdevice() {
  if (handclock) return false;
  switch (settings().audio) {
    case runsettings::none: return false;
    case runsettings::sdl: return true;
    default: return !settings().headless;  // headless runs are silent
  }
}

// The player starts with the first sound of the run.
static void startplayer() {
  if (current != player::unopened) return;
  current = wantdevice() && audioopen() ? player::device : player::silent;
  atend(soundend);
}

// Wait until at most n entries are left in the queue.
static void drainto(unsigned n) {
  for (;;) {
    retire();
    if (soundqueued() <= n) return;
    if (current == player::silent) {
      soundentry e;
      soundfront(e);
      waituntil(headstart + unitsseconds(e.units));
    } else {
      if (signalwait(0.001)) signalcheck();
    }
  }
}

static void enqueue(uint16_t freq, uint32_t units, bool endsnote) {
  drainto(queuecapacity - 1);
  if (soundqueued() == 0) headstart = soundtime();
  soundpush(soundentry{freq, units, endsnote});
}

int musqueue() {
  retire();
  return soundnotes();
}

void soundend() {
  // A signal's end leaves the audio device alone: its sound server may have
  // gone with the desktop session (the process's end closes it).
  if (endbysignal()) return;
  if (current == player::device) audioclose();
  current = player::closed;
}

// ---- the music macro language

[[noreturn]] static void illegal() { runerror("Illegal function call"); }

// Octave 6, C .. B, in Hz; octave k is this divided by 2^(6-k), halves up.
static const int octave6[12] = {4186, 4435, 4699, 4978, 5274, 5588,
                                5920, 6272, 6645, 7040, 7459, 7902};

int notefrequency(int octave, int semitone) {
  int shift = 6 - octave;
  int f = octave6[semitone];
  return shift == 0 ? f : (f + (1 << (shift - 1))) >> shift;
}

// Units of 2.5 ms of a note value n at the tempo, lengthened by the dots.
static uint32_t noteunits(int n, int dots) {
  uint32_t d = 96000 / (music.tempo * n);
  uint32_t add = d / 2;
  for (int i = 0; i < dots; ++i, add /= 2) d += add;
  return d;
}

// A note (semitone 0..11 in an octave) or, with semitone -1, a pause.
static void play(int octave, int semitone, int n, int dots) {
  uint32_t d = noteunits(n, dots);
  soundnoteadded();
  if (semitone < 0) {
    enqueue(0, d, true);
  } else {
    uint32_t on = d, off = 0;
    if (music.art == articulation::normal) on = 7 * d / 8, off = d / 8;
    if (music.art == articulation::staccato) on = 3 * d / 4, off = d / 4;
    if (on < 1) on = 1;
    enqueue(static_cast<uint16_t>(notefrequency(octave, semitone)), on, off == 0);
    if (off > 0) enqueue(0, off, true);
  }
  if (!music.background) drainto(1);
}

namespace {
struct reader {
  const std::string& s;
  std::size_t i = 0;
  bool more() const { return i < s.size(); }
  char peek() const { return more() ? s[i] : '\0'; }
  bool digit() const { return peek() >= '0' && peek() <= '9'; }
  // A run of decimal digits (-1 when there is none).
  long number() {
    if (!digit()) return -1;
    long v = 0;
    while (digit()) {
      v = v * 10 + (s[i++] - '0');
      if (v > 100000) v = 100000;  // far out of every range
    }
    return v;
  }
  long required(long lo, long hi) {
    long v = number();
    if (v < lo || v > hi) illegal();
    return v;
  }
  int dots() {
    int k = 0;
    while (peek() == '.') ++i, ++k;
    return k;
  }
};
}  // namespace

static char upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; }

// Semitone of a note letter with its sharp or flat; B#, E#, C- and F- are invalid.
static int semitoneof(char letter, reader& r) {
  static const int base[7] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
  int st = base[letter - 'A'];
  char acc = r.peek();
  if (acc == '#' || acc == '+') {
    ++r.i;
    if (letter == 'B' || letter == 'E') illegal();
    return st + 1;
  }
  if (acc == '-') {
    ++r.i;
    if (letter == 'C' || letter == 'F') illegal();
    return st == 0 ? 11 : st - 1;  // only A flat wraps: G sharp of the same octave
  }
  return st;
}

static void modecommand(char c) {
  switch (upper(c)) {
    case 'B': music.background = true; break;
    case 'F': music.background = false; break;
    case 'L': music.art = articulation::legato; break;
    case 'N': music.art = articulation::normal; break;
    case 'S': music.art = articulation::staccato; break;
    default: illegal();
  }
}

void musplay(const std::string& text) {
  startplayer();
  reader r{text};
  while (r.more()) {
    char c = upper(r.s[r.i++]);
    if (c >= 'A' && c <= 'G') {
      int st = semitoneof(c, r);
      long n = r.digit() ? r.required(1, 64) : music.length;
      int dots = r.dots();
      play(music.octave, st, static_cast<int>(n), dots);
      continue;
    }
    switch (c) {
      case ' ': break;
      case 'T': music.tempo = static_cast<int>(r.required(32, 255)); break;
      case 'O': music.octave = static_cast<int>(r.required(0, 6)); break;
      case 'L': music.length = static_cast<int>(r.required(1, 64)); break;
      case 'N': {
        long n = r.required(0, 84);
        int dots = r.dots();
        if (n == 0)
          play(0, -1, music.length, dots);
        else
          play(static_cast<int>((n - 1) / 12), static_cast<int>((n - 1) % 12), music.length, dots);
        break;
      }
      case 'P': {
        long n = r.required(0, 64);
        int dots = r.dots();
        if (n > 0) play(0, -1, static_cast<int>(n), dots);
        break;
      }
      case '<': if (music.octave > 0) --music.octave; break;
      case '>': if (music.octave < 6) ++music.octave; break;
      case 'M':
        if (!r.more()) illegal();
        modecommand(r.s[r.i++]);
        break;
      default: illegal();
    }
  }
}

// The console bell: a short tone after whatever music is queued; beep returns
// when it has sounded.
void beep() {
  startplayer();
  enqueue(beepfrequency, beepunits, false);
  drainto(0);
}
