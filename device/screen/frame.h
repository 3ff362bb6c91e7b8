// The picture the adapter sends to the monitor: the visible page (or the text
// cells drawn in the 8x16 character set) as 0xRRGGBB pixels at the mode's own
// resolution, palette applied.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

struct framepicture {
  int width = 0, height = 0;
  std::vector<uint32_t> pixels;  // row-major, 0xRRGGBB
  // What a graphics mode's pixels were rendered from (empty: nothing known),
  // so that rendering into the same picture again converts only the pixels
  // whose attribute changed: the page's attribute bytes and the colours.
  std::vector<uint8_t> from;
  uint32_t colours[16] = {};
};

// 640x400 in text mode, else 640 x (lastrow+1). Into a picture rendered before
// (its pixels as that render left them), only the pixels that changed are converted.
void framerender(framepicture& f);
// The same with each pixel as the bytes R, G, B, 255 in memory (a web page's
// image data), in the one pass.
void framerenderrgba(framepicture& f);
// The picture stretched to a 4:3 image of w x h pixels (nearest pixel, no blending).
void framestretch(const framepicture& f, int w, int h, framepicture& out);
// The picture as a monitor of w x h pixels shows it, sharp at any size: each
// output pixel takes the source pixels it covers by their shares (enlarged, a
// copy of one pixel except where a border between two runs through it; reduced,
// the area average, so that no one-pixel stroke disappears).
void framescale(const framepicture& f, int w, int h, framepicture& out);

// A rectangle of pixels, x0..x1-1 by y0..y1-1.
struct framebox {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};
// Only the part of the w x h picture, into out (its top-left pixel; rows pitch
// pixels apart).
void framescalepart(const framepicture& f, int w, int h, const framebox& part, uint32_t* out,
                    std::size_t pitch);
// The smallest box holding every pixel that differs (false: none does); a
// picture of another size differs everywhere.
bool framechanged(const framepicture& before, const framepicture& now, framebox& box);
// The pixels of a w x h picture of the n x rows source that a source box
// reaches, for framescalepart.
framebox framescaled(const framebox& source, int n, int w, int rows, int h);
