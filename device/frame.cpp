// What the adapter sends to the monitor: the attribute bytes of the visible page
// looked up in the palette, or in text mode the character generator's 8x16 cells
// coloured by each cell's attribute byte (bits 0-3 foreground, 4-6 background).
#include "device/frame.h"

#include "device/display.h"
#include "device/textfont.h"

static void rendertext(framepicture& f) {
  f.width = 640, f.height = 400;
  f.pixels.resize(640 * 400);
  uint32_t colours[16];
  for (int a = 0; a < 16; ++a) colours[a] = attrrgb(a);
  for (int r = 0; r < 25; ++r)
    for (int c = 0; c < 80; ++c) {
      const uint8_t* glyph = textfont[screen.chars[r][c]];
      uint32_t fg = colours[screen.attrs[r][c] & 15], bg = colours[(screen.attrs[r][c] >> 4) & 7];
      uint32_t* out = &f.pixels[(r * 16) * 640 + c * 8];
      for (int y = 0; y < 16; ++y, out += 640)
        for (int x = 0; x < 8; ++x) out[x] = (glyph[y] << x) & 0x80 ? fg : bg;
    }
}

void framerender(framepicture& f) {
  if (screen.mode == 0) return rendertext(f);
  f.width = 640, f.height = screen.lastrow + 1;
  f.pixels.resize(std::size_t(f.width) * f.height);
  uint32_t colours[16];
  for (int a = 0; a < 16; ++a) colours[a] = attrrgb(a);
  const uint8_t* page = screen.pages[screen.visible];
  for (std::size_t i = 0; i < f.pixels.size(); ++i) f.pixels[i] = colours[page[i] & 15];
}

void framestretch(const framepicture& f, int w, int h, framepicture& out) {
  out.width = w, out.height = h;
  out.pixels.resize(std::size_t(w) * h);
  for (int y = 0; y < h; ++y) {
    const uint32_t* src = &f.pixels[std::size_t(y * f.height / h) * f.width];
    uint32_t* dst = &out.pixels[std::size_t(y) * w];
    for (int x = 0; x < w; ++x) dst[x] = src[x * f.width / w];
  }
}
