// PNG files of pictures and bitmaps.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// Colour picture: w x h pixels 0xRRGGBB, row-major. False if the file cannot be written.
bool pngsave(const std::string& path, int w, int h, const std::vector<uint32_t>& rgb);
// Bitmap: one bit per pixel, rows of ceil(w/8) bytes, MSB leftmost, 1 = black dot.
bool pngsavebits(const std::string& path, int w, int h, const std::vector<uint8_t>& bits);
