// The quality raster: display page 1 of mode 9 used as a bitmap of printer dots,
// several dots packed into the bits of each pixel's attribute.
#pragma once
#include <string>

void rasterlayout(int rastmode);           // 0 none; 3, 4, 5: how page 1 packs its dots
int rasterlayoutnow();
bool rastersave(const std::string& path);  // one-bit PNG at dot resolution; false if no raster or not written
