// Reading back the snapshots a run leaves: the pixels of an 8-bit RGB PNG.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct rgbpicture {
  int width = 0, height = 0;
  std::vector<uint32_t> pixels;  // row-major, 0xRRGGBB; empty if the file could not be read
};

rgbpicture pngload(const std::string& path);
