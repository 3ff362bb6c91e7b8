// The TOLM_* settings, read from the environment once.
#include "device/settings.h"

#include <cstdlib>
#include <initializer_list>

#include "device/ends.h"

static const char* env(const char* name) {
  const char* v = std::getenv(name);
  return v ? v : "";
}

static std::string upper(std::string s) {
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
  return s;
}

static std::string fault;  // the first refusal of a read: one line

// The allowed value that v is (in either case), "" for an empty v. Anything
// else is a fault: the list of the values.
static std::string oneof(const char* name, std::initializer_list<const char*> allowed, const char* words) {
  std::string v = env(name);
  if (v.empty()) return v;
  for (const char* a : allowed)
    if (v == a || v == upper(a)) return a;
  if (fault.empty()) fault = std::string(name) + " must be " + words;
  return "";
}

static runsettings read() {
  runsettings s;
  s.headless = oneof("TOLM_VIDEO", {"none"}, "none (headless) or not set (a window)") == "none";
  std::string fps = env("TOLM_FPS");
  if (!fps.empty()) {
    char* rest = nullptr;
    long n = std::strtol(fps.c_str(), &rest, 10);
    if (*rest || n < 0 || n > 10000) {
      if (fault.empty()) fault = "TOLM_FPS must be a number of frames a second, 0 for no limit";
    } else {
      s.fps = int(n);
    }
  }
  if (const char* keys = std::getenv("TOLM_KEYS")) s.keysgiven = true, s.keys = keys;
  s.shots = env("TOLM_SHOTS");
  s.textlog = env("TOLM_TEXTLOG");
  std::string a = oneof("TOLM_ADAPTER", {"cga", "ega", "vga"}, "cga, ega or vga (the default)");
  if (!a.empty()) s.adapter = a;
  std::string audio = oneof("TOLM_AUDIO", {"none", "sdl"}, "none (no sound) or sdl (sound even when headless)");
  if (audio == "none") s.audio = runsettings::none;
  if (audio == "sdl") s.audio = runsettings::sdl;
  return s;
}

static runsettings current;
static bool readyet = false;

// A refused value ends the program; the end itself (its snapshot) still sees
// the other settings, the refused one at its default.
const runsettings& settings() {
  if (!readyet) {
    fault.clear();
    current = read();
    readyet = true;
    if (!fault.empty()) progexit(4, fault);
  }
  return current;
}

void settingsreload() { readyet = false; }
