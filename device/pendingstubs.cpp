// Stand-ins for the sound service's mute switch until sound.cpp is built; remove
// this file when it arrives (the linker will insist).
#include "device/sound.h"

static bool muted = false;
void soundmute(bool m) { muted = m; }
bool soundmuted() { return muted; }
