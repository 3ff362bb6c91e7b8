// The picture the adapter sends to the monitor: the visible page (or the text
// cells drawn in the 8x16 character set) as 0xRRGGBB pixels at the mode's own
// resolution, palette applied.
#pragma once
#include <cstdint>
#include <vector>

struct framepicture {
  int width = 0, height = 0;
  std::vector<uint32_t> pixels;  // row-major, 0xRRGGBB
};

void framerender(framepicture& f);        // 640x400 in text mode, else 640 x (lastrow+1)
// The picture stretched to a 4:3 image of w x h pixels (nearest pixel, no blending).
void framestretch(const framepicture& f, int w, int h, framepicture& out);
