// Lines and pixel blocks against models of their own: every pixel of many
// seeded random lines, clipped ones among them, and blocks taken and combined
// at random places with every action, in the three graphics modes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "device/screen/display.h"
#include "tests/support/ending.h"

namespace {

using pixels = std::set<std::pair<int, int>>;

pixels drawn(int page = 0) {
  pixels s;
  for (int y = 0; y <= screen.lastrow; ++y)
    for (int x = 0; x < 640; ++x)
      if (screen.pages[page][y * 640 + x]) s.insert({x, y});
  return s;
}

// What a line between the integer points a and b may set on the screen: along
// the major axis one pixel per step, the one nearest the exact line (either
// of two equally near ones), both ends included; steps off the screen set
// nothing. Returns false when the pixels are not such a line.
bool followsline(const pixels& got, long ax, long ay, long bx, long by, int lastrow, std::string& why) {
  const bool xmajor = std::labs(bx - ax) >= std::labs(by - ay);
  long a0 = xmajor ? ax : ay, a1 = xmajor ? ay : ax, b0 = xmajor ? bx : by, b1 = xmajor ? by : bx;
  if (a0 > b0) std::swap(a0, b0), std::swap(a1, b1);
  const long major = b0 - a0, minor = b1 - a1;
  auto onscreen = [&](long u, long v) {
    long x = xmajor ? u : v, y = xmajor ? v : u;
    return x >= 0 && x < 640 && y >= 0 && y <= lastrow;
  };
  std::size_t expected = 0;
  for (long u = std::max(a0, -1L); u <= std::min(b0, 640L); ++u) {
    // Exact minor coordinate a1 + (u - a0) * minor / major, as twice its value.
    long num = 2 * (a1 * major + (u - a0) * minor), den = 2 * major;
    long lo, hi;
    if (major == 0) {
      lo = hi = a1;
    } else {
      long twice = num * 2 / den;  // toward zero: 2 * exact
      bool half = (num * 2) % den == 0 && twice % 2 != 0;
      double exact = double(num) / den;
      lo = half ? long(std::floor(exact)) : long(std::lround(exact));
      hi = half ? lo + 1 : lo;
    }
    int hits = 0, allowedon = 0;
    for (long v = lo; v <= hi; ++v) {
      allowedon += onscreen(u, v);
      hits += got.count(xmajor ? std::make_pair(int(u), int(v)) : std::make_pair(int(v), int(u)));
    }
    // An equally near pair split by the screen's edge may show its inner pixel or none.
    bool optional = lo != hi && allowedon == 1;
    if (hits > 1 || (allowedon > 0 && hits == 0 && !optional)) {
      why = "step " + std::to_string(u) + ": " + std::to_string(hits) + " pixels";
      return false;
    }
    expected += hits;
  }
  if (expected != got.size()) {
    why = std::to_string(got.size() - expected) + " pixels off the line";
    return false;
  }
  return true;
}

long evenround(double v) { return std::lrint(v); }  // the default rounding: halves to even

TEST(DisplayModel, RandomLinesFollowTheUnclippedLine) {
  setadapter(adapter::vga);
  std::mt19937 rng(4711);
  const int modes[] = {12, 9, 2};
  for (int mode : modes) {
    scrmode(mode);
    for (int i = 0; i < 700; ++i) {
      // Mostly on the screen, some far beyond it, some at real coordinates.
      auto coord = [&](int limit) {
        switch (rng() % 4) {
          case 0: return double(int(rng() % 20001) - 10000);
          case 1: return double(int(rng() % (limit + 41)) - 20);
          case 2: return (int(rng() % (2 * limit + 2)) - limit / 2) / 2.0;
          default: return double(int(rng() % (limit + 1)));
        }
      };
      double c[4] = {coord(639), coord(screen.lastrow), coord(639), coord(screen.lastrow)};
      if (rng() % 10 == 0) c[2] = c[0];
      if (rng() % 10 == 0) c[3] = c[1];
      if (rng() % 10 == 0) c[3] = c[1] + (c[2] - c[0]) * ((rng() % 2) ? 1 : -1);  // diagonal
      scrclear();
      drawline(c[0], c[1], c[2], c[3], 1);
      pixels forward = drawn();
      std::string why;
      EXPECT_TRUE(followsline(forward, evenround(c[0]), evenround(c[1]), evenround(c[2]),
                              evenround(c[3]), screen.lastrow, why))
          << "mode " << mode << " (" << c[0] << "," << c[1] << ")-(" << c[2] << "," << c[3]
          << "): " << why;
      scrclear();
      drawline(c[2], c[3], c[0], c[1], 1);
      EXPECT_TRUE(drawn() == forward) << "mode " << mode << " (" << c[0] << "," << c[1] << ")-("
                                      << c[2] << "," << c[3] << ") drawn the other way";
      if (HasFailure()) return;
    }
  }
}

TEST(DisplayModel, LineFromFarOffTheScreenKeepsItsSlope) {
  setadapter(adapter::vga);
  scrmode(12);
  drawline(18, -9548, 609, 296, 1);
  // Row 38 lies at x = 18 + 9586 * 591 / 9844 = 593.51: pixel 594, not 593.
  EXPECT_EQ(pixget(594, 38), 1);
  EXPECT_EQ(pixget(593, 38), 0);
  EXPECT_EQ(pixget(609, 296), 1);
}

// The model's pixel block of a rectangle of page p.
pixelblock modelget(int x1, int y1, int x2, int y2, int page, int planes) {
  int w = x2 - x1 + 1, h = y2 - y1 + 1, bytes = (w + 7) / 8;
  pixelblock b = {uint8_t(w), uint8_t(w >> 8), uint8_t(h), uint8_t(h >> 8)};
  for (int y = y1; y <= y2; ++y)
    for (int p = 0; p < planes; ++p)
      for (int k = 0; k < bytes; ++k) {
        uint8_t byte = 0;
        for (int bit = 0; bit < 8 && 8 * k + bit < w; ++bit)
          if (screen.pages[page][y * 640 + x1 + 8 * k + bit] >> p & 1) byte |= 0x80 >> bit;
        b.push_back(byte);
      }
  return b;
}

// The model's combination of a block with page p at (x, y).
void modelput(std::vector<uint8_t>& page, int x, int y, const pixelblock& b, int action, int planes) {
  int w = b[0] | b[1] << 8, h = b[2] | b[3] << 8, bytes = (w + 7) / 8;
  for (int r = 0; r < h; ++r)
    for (int p = 0; p < planes; ++p)
      for (int i = 0; i < w; ++i) {
        int bit = b[4 + (r * planes + p) * bytes + i / 8] >> (7 - i % 8) & 1;
        uint8_t& px = page[(y + r) * 640 + x + i];
        int old = px >> p & 1, now = old;
        switch (action) {
          case 0: now = old | bit; break;
          case 1: now = old & bit; break;
          case 2: now = !bit; break;
          case 3: now = bit; break;
          case 4: now = old ^ bit; break;
        }
        px = uint8_t((px & ~(1 << p)) | now << p);
      }
}

// Bytes of a block, the bits beyond its width left out.
std::vector<uint8_t> masked(const pixelblock& b, int planes) {
  int w = b[0] | b[1] << 8, h = b[2] | b[3] << 8, bytes = (w + 7) / 8;
  std::vector<uint8_t> v(b.begin(), b.begin() + 4 + std::size_t(h) * planes * bytes);
  if (w % 8)
    for (std::size_t k = 4 + bytes - 1; k < v.size(); k += bytes) v[k] &= uint8_t(0xFF00 >> (w % 8));
  return v;
}

TEST(DisplayModel, RandomBlocksTakenAndCombined) {
  setadapter(adapter::vga);
  std::mt19937 rng(1234);
  const int modes[] = {12, 9, 2};
  for (int mode : modes) {
    scrmode(mode);
    const int planes = mode == 2 ? 1 : 4, colours = mode == 2 ? 2 : 16, rows = screen.lastrow + 1;
    for (int i = 0; i < 300; ++i) {
      for (int k = 0; k < 640 * rows; ++k) screen.pages[0][k] = uint8_t(rng() % colours);
      int w = 1 + rng() % 40, h = 1 + rng() % 30;
      int x = rng() % (641 - w), y = rng() % (rows + 1 - h);
      pixelblock got(blocksize(w, h) + 3, 0xA5);
      // Corners in either order.
      if (rng() % 2) blockget(x + w - 1, y + h - 1, x, y, got);
      else blockget(x, y, x + w - 1, y + h - 1, got);
      pixelblock want = modelget(x, y, x + w - 1, y + h - 1, 0, planes);
      ASSERT_EQ(blocksize(w, h), want.size());
      ASSERT_EQ(masked(got, planes), want) << "mode " << mode << " blockget " << w << "x" << h;

      // A random block, with garbage in the bits beyond its width, put somewhere.
      pixelblock b = want;
      for (std::size_t k = 4; k < b.size(); ++k) b[k] = uint8_t(rng());
      int px = rng() % (641 - w), py = rng() % (rows + 1 - h), action = rng() % 5;
      std::vector<uint8_t> page(screen.pages[0], screen.pages[0] + 640 * rows);
      modelput(page, px, py, b, action, planes);
      blockput(px, py, b, action);
      ASSERT_TRUE(std::equal(page.begin(), page.end(), screen.pages[0]))
          << "mode " << mode << " blockput " << w << "x" << h << " at " << px << "," << py
          << " action " << action;
    }
  }
}

TEST(DisplayModel, BlocksMustFitTheScreenAndTheRoom) {
  setadapter(adapter::vga);
  scrmode(12);
  pixelblock b(blocksize(16, 14));
  EXPECT_EQ(endreport([&] { blockget(0, 0, 15, 13, b); }), "");
  EXPECT_EQ(b.size(), 116u);
  struct row { int x, y; } off[] = {{625, 0}, {0, 467}, {-1, 0}, {0, -1}};
  for (const row& r : off)
    EXPECT_EQ(endreport([&] { blockput(r.x, r.y, b, 3); }), "Illegal function call") << r.x << "," << r.y;
  EXPECT_EQ(endreport([&] { blockput(624, 466, b, 3); }), "");
  pixelblock small(115);
  EXPECT_EQ(endreport([&] { blockget(0, 0, 15, 13, small); }), "Illegal function call");
}

}  // namespace
