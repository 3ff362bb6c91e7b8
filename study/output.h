// Files of the study: each appears whole or not at all.
#pragma once
#include <string>

// Writes bytes to path through a temporary name beside it and a rename; false,
// with the reason in fault, when it cannot (nothing is left behind then).
bool writewhole(const std::string& path, const std::string& bytes, std::string& fault);
// The same for a PNG of w x h pixels 0xRRGGBB.
bool writepng(const std::string& path, int w, int h, const void* pixels, std::string& fault);
