// PNG files of pictures.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// The PNG bytes of a colour picture: w x h pixels 0xRRGGBB, row-major.
std::string pngrgb(int w, int h, const std::vector<uint32_t>& rgb);
// The PNG bytes of a one-bit grey picture; row(y, out) fills (w + 7) / 8 bytes,
// the leftmost pixel in the top bit, 1 white.
std::string pnggrey1(int w, int h, const std::function<void(int, uint8_t*)>& row);

// A colour picture saved whole (or not at all, told on standard error). False
// if the file cannot be written.
bool pngsave(const std::string& path, int w, int h, const std::vector<uint32_t>& rgb);
