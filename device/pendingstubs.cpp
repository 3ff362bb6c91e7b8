// Stand-ins for the sound and raster services until they are built; remove this
// file when sound.cpp and raster.cpp arrive (the linker will insist).
#include "device/raster.h"
#include "device/sound.h"

static bool muted = false;
void soundmute(bool m) { muted = m; }
bool soundmuted() { return muted; }
bool rastersave(const std::string&) { return false; }
