// What the adapter sends to the monitor: the attribute bytes of the visible page
// looked up in the palette, or in text mode the character generator's 8x16 cells
// coloured by each cell's attribute byte (bits 0-3 foreground, 4-6 background).
#include "device/screen/frame.h"

#include <algorithm>
#include <cstring>

#include "device/screen/display.h"
#include "device/screen/textfont.h"

// 0xRRGGBB, or as the bytes R, G, B, 255 of a little-endian word.
static uint32_t pixelof(int attribute, bool rgba) {
  uint32_t p = attrrgb(attribute);
  return rgba ? 0xFF000000u | (p & 0xFF) << 16 | (p & 0xFF00) | (p >> 16 & 0xFF) : p;
}

static void rendertext(framepicture& f, bool rgba) {
  f.from.clear();
  f.width = 640, f.height = 400;
  f.pixels.resize(640 * 400);
  uint32_t colours[16];
  for (int a = 0; a < 16; ++a) colours[a] = pixelof(a, rgba);
  for (int r = 0; r < 25; ++r)
    for (int c = 0; c < 80; ++c) {
      const uint8_t* glyph = textfont[screen.chars[r][c]];
      uint32_t fg = colours[screen.attrs[r][c] & 15], bg = colours[(screen.attrs[r][c] >> 4) & 7];
      uint32_t* out = &f.pixels[(r * 16) * 640 + c * 8];
      for (int y = 0; y < 16; ++y, out += 640)
        for (int x = 0; x < 8; ++x) out[x] = (glyph[y] << x) & 0x80 ? fg : bg;
    }
}

// A graphics page: where the picture holds the render of a page of its size
// in the same colours, eight pixels at a time are compared with the bytes it
// was rendered from, and only those that differ converted again.
static void render(framepicture& f, bool rgba) {
  if (screen.mode == 0) return rendertext(f, rgba);
  const int height = screen.lastrow + 1;
  const std::size_t n = std::size_t(640) * height;
  uint32_t colours[16];
  for (int a = 0; a < 16; ++a) colours[a] = pixelof(a, rgba);
  const uint8_t* page = screen.pages[screen.visible];
  const bool again = f.width == 640 && f.height == height && f.pixels.size() == n && f.from.size() == n &&
                     std::memcmp(f.colours, colours, sizeof colours) == 0;
  if (!again) {
    f.width = 640, f.height = height;
    f.pixels.resize(n);
    for (std::size_t i = 0; i < n; ++i) f.pixels[i] = colours[page[i] & 15];
    f.from.assign(page, page + n);
    std::memcpy(f.colours, colours, sizeof colours);
    return;
  }
  uint8_t* from = f.from.data();
  for (std::size_t i = 0; i < n; i += 8) {  // 640 pixels a row: whole eights
    uint64_t now, was;
    std::memcpy(&now, page + i, 8);
    std::memcpy(&was, from + i, 8);
    if (now == was) continue;
    for (std::size_t j = i; j < i + 8; ++j) f.pixels[j] = colours[page[j] & 15];
    std::memcpy(from + i, &now, 8);
  }
}

void framerender(framepicture& f) { render(f, false); }
void framerenderrgba(framepicture& f) { render(f, true); }

void framestretch(const framepicture& f, int w, int h, framepicture& out) {
  out.from.clear();
  out.width = w, out.height = h;
  out.pixels.resize(std::size_t(w) * h);
  for (int y = 0; y < h; ++y) {
    const uint32_t* src = &f.pixels[std::size_t(y * f.height / h) * f.width];
    uint32_t* dst = &out.pixels[std::size_t(y) * w];
    for (int x = 0; x < w; ++x) dst[x] = src[x * f.width / w];
  }
}

// One output pixel of an axis as a weighted sum of source pixels (weights in
// 1/256, summing to 256).
namespace {
struct tap {
  int from, count;  // first source pixel and how many
};
struct axis {
  int n = -1, m = -1;
  std::vector<tap> taps;          // per output pixel
  std::vector<uint16_t> weights;  // taps[j].count weights from taps[j] on, in order
  std::vector<int> start;         // index of output pixel j's first weight
};

// Weights that add up to exactly 256: the rounding remainder goes to the largest.
void normalise(uint16_t* w, int count) {
  int sum = 0, big = 0;
  for (int i = 0; i < count; ++i) {
    sum += w[i];
    if (w[i] > w[big]) big = i;
  }
  w[big] = uint16_t(w[big] + 256 - sum);
}

// n source pixels onto m output pixels by the share of each source pixel in
// each output pixel: output pixel j covers [j*n, (j+1)*n) in units of 1/m source
// pixel, source pixel i covers [i*m, (i+1)*m). Enlarged, this is nearest-pixel
// scaling to the whole multiple at or above the size followed by an averaging
// reduction: every output pixel is a plain copy except where a border between
// two source pixels runs through it, which takes the two by their shares. Reduced,
// it is the area average, so a one-pixel stroke leaves at least its share.
void buildaxis(axis& a, int n, int m) {
  a.n = n, a.m = m;
  a.taps.assign(m, {});
  a.weights.clear();
  a.start.assign(m, 0);
  for (int j = 0; j < m; ++j) {
    a.start[j] = int(a.weights.size());
    long lo = long(j) * n, hi = lo + n;
    int first = int(lo / m), last = int((hi - 1) / m);
    for (int i = first; i <= last; ++i) {
      long overlap = std::min(hi, long(i + 1) * m) - std::max(lo, long(i) * m);
      a.weights.push_back(uint16_t((overlap * 256 + n / 2) / n));
    }
    normalise(&a.weights[a.start[j]], last - first + 1);
    // A share that rounds to nothing is left out.
    while (last > first && a.weights.back() == 0) a.weights.pop_back(), --last;
    while (last > first && a.weights[a.start[j]] == 0) a.weights.erase(a.weights.begin() + a.start[j]), ++first;
    a.taps[j] = {first, last - first + 1};
  }
}

const axis& axisfor(axis& cache, int n, int m) {
  if (cache.n != n || cache.m != m) buildaxis(cache, n, m);
  return cache;
}

// The weighted sum of count pixels stride apart, channel by channel: red and
// blue travel together in one word, green in another (each field stays below 65536).
inline uint32_t blend(const uint32_t* p, std::size_t stride, const uint16_t* w, int count) {
  uint32_t rb = 0x800080, g = 0x8000;
  for (int i = 0; i < count; ++i, p += stride) {
    rb += (*p & 0xff00ff) * w[i];
    g += (*p & 0x00ff00) * w[i];
  }
  return ((rb >> 8) & 0xff00ff) | ((g >> 8) & 0x00ff00);
}
}  // namespace

void framescalepart(const framepicture& f, int w, int h, const framebox& part, uint32_t* out,
                    std::size_t pitch) {
  static axis across, down;
  const axis& ax = axisfor(across, f.width, w);
  const axis& ay = axisfor(down, f.height, h);
  if (part.x1 <= part.x0 || part.y1 <= part.y0) return;
  const int pw = part.x1 - part.x0;
  // Across first: the source rows the part needs, at the output width.
  const int first = ay.taps[part.y0].from;
  const int last = ay.taps[part.y1 - 1].from + ay.taps[part.y1 - 1].count - 1;
  static std::vector<uint32_t> rows;
  rows.resize(std::size_t(last - first + 1) * pw);
  for (int y = first; y <= last; ++y) {
    const uint32_t* src = &f.pixels[std::size_t(y) * f.width];
    uint32_t* dst = &rows[std::size_t(y - first) * pw];
    for (int x = part.x0; x < part.x1; ++x) {
      const tap& t = ax.taps[x];
      dst[x - part.x0] = t.count == 1 ? src[t.from] : blend(src + t.from, 1, &ax.weights[ax.start[x]], t.count);
    }
  }
  // Then down.
  for (int y = part.y0; y < part.y1; ++y) {
    const tap& t = ay.taps[y];
    const uint32_t* src = &rows[std::size_t(t.from - first) * pw];
    uint32_t* dst = out + std::size_t(y - part.y0) * pitch;
    if (t.count == 1) {
      std::copy_n(src, pw, dst);
      continue;
    }
    const uint16_t* wt = &ay.weights[ay.start[y]];
    for (int x = 0; x < pw; ++x) dst[x] = blend(src + x, std::size_t(pw), wt, t.count);
  }
}

void framescale(const framepicture& f, int w, int h, framepicture& out) {
  out.from.clear();
  out.width = w, out.height = h;
  out.pixels.resize(std::size_t(w) * h);
  framescalepart(f, w, h, {0, 0, w, h}, out.pixels.data(), std::size_t(w));
}

bool framechanged(const framepicture& before, const framepicture& now, framebox& box) {
  if (before.width != now.width || before.height != now.height) {
    box = {0, 0, now.width, now.height};
    return true;
  }
  box = {now.width, now.height, 0, 0};
  const int w = now.width;
  for (int y = 0; y < now.height; ++y) {
    const uint32_t* a = &before.pixels[std::size_t(y) * w];
    const uint32_t* b = &now.pixels[std::size_t(y) * w];
    if (std::equal(a, a + w, b)) continue;
    int x0 = 0, x1 = w;
    while (a[x0] == b[x0]) ++x0;
    while (a[x1 - 1] == b[x1 - 1]) --x1;
    box.x0 = std::min(box.x0, x0), box.x1 = std::max(box.x1, x1);
    box.y0 = std::min(box.y0, y), box.y1 = y + 1;
  }
  return box.x1 > box.x0;
}

framebox framescaled(const framebox& b, int n, int m, int rows, int h) {
  auto lo = [](int s, int from, int to) { return int(long(s) * to / from); };
  auto hi = [](int s, int from, int to) { return int((long(s) * to + from - 1) / from); };
  return {lo(b.x0, n, m), lo(b.y0, rows, h), hi(b.x1, n, m), hi(b.y1, rows, h)};
}
