// The PC's own controls, the same from a window and from the web page.
#include "device/host/controls.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>

#include "device/capture/raster.h"
#include "device/host/pace.h"
#include "device/keys/keybuffer.h"
#include "device/keys/keycodes.h"
#include "device/sound/soundqueue.h"

// Turns a control into calls on the sound, raster or key buffer; the pace is only read here, and a
// changed one goes out through setpace.
void controldo(control c, int pace, void (*setpace)(int)) {
  switch (c) {
    case control::mute: soundmute(!soundmuted()); break;
    case control::slower: setpace(pacestep(pace, -1)); break;
    case control::faster: setpace(pacestep(pace, +1)); break;
    case control::raster: rastersave(numberedfile("raster")); break;
    case control::pause: keypause(); break;
    case control::step:
      // Unless the PC is halted, this space would reach the program as an ordinary key.
      if (keyhalted()) keypush(" ");
      break;
    case control::resume:
      if (keyhalted()) keypush(keytext(keyenter));
      break;
  }
}

std::string numberedfile(const std::string& stem, const char* ext) {
  for (int n = 1; n < 1000; ++n) {
    char name[300];
    std::snprintf(name, sizeof name, "%s-%03d.%s", stem.c_str(), n, ext);
    struct stat st;
    // Only ENOENT counts as free, other failures try the next number: with raster-001.png present,
    // raster-002.png is returned.
    if (stat(name, &st) != 0 && errno == ENOENT) return name;
  }
  return stem + "-999." + ext;
}
