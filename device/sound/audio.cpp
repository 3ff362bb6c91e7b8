// SDL2 audio beneath the music queue. The callback plays the queue entry by
// entry: a tone is a soft square wave (the speaker's square with its corners
// rounded: tanh of a sine) at a modest level, rising and falling over a few
// milliseconds at its ends so that no note clicks; a silence is silence. The
// entry's length in samples is exact to the sample: entry k starts at sample
// (units before it) * rate / 400. Muted output is silence of the same length.
#include "device/sound/audio.h"

#include <SDL.h>

#include <unistd.h>

#include <atomic>
#include <cmath>
#include <cstdio>

#include "device/sound/soundqueue.h"

static SDL_AudioDeviceID device = 0;
static int rate = 48000;

constexpr double level = 0.18 * 32767;  // a fifth of full scale or so
constexpr double rampseconds = 0.003;
constexpr double softness = 3.0;        // tanh(softness*sin): 3 is nearly square

// The player's place in the queue (audio thread only).
static bool playing = false;   // an entry is loaded
static soundentry entry;
static uint64_t unitsbefore = 0;  // units of all entries before this one
static int64_t length = 0, pos = 0, ramp = 0;
static double phase = 0;

static int64_t samplesat(uint64_t units) { return static_cast<int64_t>(units * rate / 400); }

static bool loadentry() {
  if (!soundfront(entry)) return false;
  length = samplesat(unitsbefore + entry.units) - samplesat(unitsbefore);
  pos = 0;
  phase = 0;
  ramp = static_cast<int64_t>(rampseconds * rate);
  if (ramp > length / 2) ramp = length / 2;
  playing = true;
  return true;
}

static void finishentry() {
  unitsbefore += entry.units;
  playing = false;
  soundpop();
}

static int16_t tonesample(bool mute) {
  double env = 1.0;
  if (ramp > 0) {
    if (pos < ramp) env = double(pos) / ramp;
    if (length - pos <= ramp) env = std::min(env, double(length - pos - 1) / ramp);
  }
  double s = std::tanh(softness * std::sin(2 * M_PI * phase)) / std::tanh(softness);
  phase += double(entry.freq) / rate;
  if (phase >= 1) phase -= 1;
  return mute ? 0 : static_cast<int16_t>(std::lround(level * env * s));
}

// The device went away under the player (unplugged, its sound server ended).
// SDL goes on calling the callback at the device's pace with nowhere to send
// the samples, so the music keeps its time in silence; this says so once. It is
// called where SDL posts the event, on the audio thread; ours is the only
// playback device open.
static std::atomic<bool> lostsaid{false};
static int onremoved(void*, SDL_Event* e) {
  if (e->type == SDL_AUDIODEVICEREMOVED && !e->adevice.iscapture && !lostsaid.exchange(true)) {
    std::fputs("sound: the audio device is gone; music plays silently\n", stderr);
    std::fflush(stderr);
  }
  return 0;
}

static void callback(void*, Uint8* stream, int bytes) {
  int16_t* out = reinterpret_cast<int16_t*>(stream);
  int n = bytes / 2;
  bool mute = soundmuted();
  if (soundheld()) {  // the PC halted: the entry keeps its place
    for (int i = 0; i < n; ++i) out[i] = 0;
    return;
  }
  for (int i = 0; i < n; ++i) {
    if (!playing && !loadentry()) {
      out[i] = 0;
      continue;
    }
    out[i] = entry.freq == 0 ? 0 : tonesample(mute);
    if (++pos >= length) finishentry();
  }
}

// Standard error held aside while the device is sought: the sound libraries
// beneath SDL (ALSA's among them) print their own lines on the way to failing,
// before the one line that says so. Kept when the device opens, dropped when
// it does not.
namespace {
class errorsheld {
 public:
  errorsheld() {
    std::fflush(stderr);
    held = std::tmpfile();
    if (held) kept = dup(STDERR_FILENO);
    if (kept >= 0 && dup2(fileno(held), STDERR_FILENO) < 0) close(kept), kept = -1;
  }
  ~errorsheld() { release(false); }
  // Standard error back; what was said meanwhile passed on or not.
  void release(bool passon) {
    if (kept >= 0) {
      std::fflush(stderr);
      dup2(kept, STDERR_FILENO);
      close(kept);
      kept = -1;
      if (passon) {
        std::rewind(held);
        char buf[4096];
        for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, held)) > 0;) std::fwrite(buf, 1, n, stderr);
        std::fflush(stderr);
      }
    }
    if (held) std::fclose(held), held = nullptr;
  }

 private:
  std::FILE* held = nullptr;
  int kept = -1;
};
}  // namespace

bool audioopen() {
  errorsheld quiet;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    quiet.release(false);
    std::fprintf(stderr, "sound: no audio (%s); music plays silently\n", SDL_GetError());
    return false;
  }
  SDL_AddEventWatch(onremoved, nullptr);
  SDL_AudioSpec want{}, have{};
  want.freq = rate;
  want.format = AUDIO_S16SYS;
  want.channels = 1;
  want.samples = 512;
  want.callback = callback;
  device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
  if (device == 0) {
    quiet.release(false);
    std::fprintf(stderr, "sound: no audio device (%s); music plays silently\n", SDL_GetError());
    SDL_DelEventWatch(onremoved, nullptr);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  quiet.release(true);
  rate = have.freq;
  SDL_PauseAudioDevice(device, 0);
  return true;
}

void audioclose() {
  if (device == 0) return;
  SDL_CloseAudioDevice(device);
  device = 0;
  SDL_DelEventWatch(onremoved, nullptr);
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool audioisopen() { return device != 0; }
