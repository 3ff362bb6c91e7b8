// Real sound through SDL's disk audio driver: the sound service set up to play
// into a file of its own, and the samples read back from it.
#pragma once
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "device/system/settings.h"
#include "tests/support/readfile.h"

constexpr int diskaudiorate = 48000;  // samples a second

// Before the first sound of the test: the disk driver, writing into a fresh
// folder; the path of its file.
inline std::string diskaudiostart(const std::string& name) {
  std::string tmpl = "/tmp/" + name + "XXXXXX";
  std::string raw = std::string(mkdtemp(tmpl.data())) + "/out.raw";
  setenv("TOLM_AUDIO", "sdl", 1);
  settingsreload();  // the settings read anew
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", raw.c_str(), 1);
  return raw;
}

// After the sound has ended (soundend): the 16-bit samples the driver wrote.
inline std::vector<int16_t> diskaudiosamples(const std::string& raw) {
  const std::string bytes = readfile(raw);
  std::vector<int16_t> s(bytes.size() / 2);
  std::memcpy(s.data(), bytes.data(), s.size() * 2);
  return s;
}

// The file and its folder removed (a failed test keeps them, to be looked at).
inline void diskaudioremove(const std::string& raw) {
  std::remove(raw.c_str());
  rmdir(raw.substr(0, raw.rfind('/')).c_str());
}
