// The library's start-up banner, drawn by grabin.
#pragma once
#include <cstdint>

#include "device/screen/display.h"

// Background, mark, frames, first melody (quiet 0) and texts of the banner on
// the graphics screen grabin has just set; block has room for 162 bytes.
void bannerdraw(pixelblock& block, int16_t quiet);
