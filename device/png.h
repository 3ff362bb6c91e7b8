// PNG files of pictures.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// Colour picture: w x h pixels 0xRRGGBB, row-major. False if the file cannot be written.
bool pngsave(const std::string& path, int w, int h, const std::vector<uint32_t>& rgb);
