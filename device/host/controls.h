// The PC's own controls beside the program's keys: the sound, the pace, the
// print raster and the Pause key's halt. A window's hotkeys (host_sdl.cpp) and
// the web page's keys and buttons (host_web.cpp; the page sends these numbers,
// web/page-keys.js) do each of them here, alike.
#pragma once
#include <string>

enum class control { mute = 1, slower = 2, faster = 3, raster = 4, pause = 5, step = 6, resume = 7 };

// Do it at the present pace; setpace asks the host for another. The raster goes
// to the first "raster-NNN.png" not yet there; a step and a resume mean
// something only to the halted PC (a space, another key: both swallowed there).
void controldo(control c, int pace, void (*setpace)(int pace));

// The first "stem-NNN.ext" (NNN from 001) not yet in the current directory.
std::string numberedfile(const std::string& stem, const char* ext = "png");
