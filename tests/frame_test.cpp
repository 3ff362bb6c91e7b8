// The picture as the window shows it at any size (framescale): sharp where the
// size is a whole multiple, no one-pixel stroke lost below the mode's own size,
// every source row and column given its fair share of the output.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "device/screen/display.h"
#include "device/screen/frame.h"

namespace {

const uint32_t paper = 0x0000aa, ink = 0xffff55;

framepicture blank(int w, int h) {
  framepicture f;
  f.width = w, f.height = h;
  f.pixels.assign(std::size_t(w) * h, paper);
  return f;
}

// How far a pixel has gone from the paper towards the ink, 0..1 (green channel).
double inkof(uint32_t p) { return ((p >> 8) & 0xff) / 255.0; }

struct size {
  int w, h;
};
// Window pictures of the sizes people meet: below the mode, odd, a whole
// multiple, between multiples, a fullscreen 1366x768 (1024x768) and 1600x1200.
const size sizes[] = {{533, 400}, {320, 240}, {1279, 959}, {1280, 960}, {933, 700},
                      {1024, 768}, {1600, 1200}, {640, 480}, {160, 120}};

// A one-pixel vertical stroke at every column, and a horizontal one at every
// row, shows at every size: enlarged, some output pixel carries at least half
// its ink; reduced by a factor s, at least s/2 (the stroke falls across the
// border of two output pixels at worst), where nearest-pixel scaling drops it.
TEST(Framescale, NoOnePixelStrokeVanishes) {
  for (int rows : {480, 350, 200})
    for (const size& s : sizes) {
      const double sx = s.w / 640.0, sy = s.h / double(rows);
      framepicture out;
      for (int offset = 0; offset < 8; ++offset) {
        framepicture f = blank(640, rows);
        for (int x = offset; x < 640; x += 8)
          for (int y = 0; y < rows; ++y) f.pixels[std::size_t(y) * 640 + x] = ink;
        framescale(f, s.w, s.h, out);
        for (int x = offset; x < 640; x += 8) {
          double most = 0;
          for (int ox = int(x * sx); ox <= std::min(s.w - 1, int((x + 1) * sx)); ++ox)
            most = std::max(most, inkof(out.pixels[std::size_t(s.h / 2) * s.w + ox]));
          ASSERT_GE(most, std::min(1.0, sx) / 2 - 0.01) << "column " << x << " of " << rows << " rows at " << s.w << "x" << s.h;
        }
      }
      for (int offset = 0; offset < 8; ++offset) {
        framepicture f = blank(640, rows);
        for (int y = offset; y < rows; y += 8)
          for (int x = 0; x < 640; ++x) f.pixels[std::size_t(y) * 640 + x] = ink;
        framescale(f, s.w, s.h, out);
        for (int y = offset; y < rows; y += 8) {
          double most = 0;
          for (int oy = int(y * sy); oy <= std::min(s.h - 1, int((y + 1) * sy)); ++oy)
            most = std::max(most, inkof(out.pixels[std::size_t(oy) * s.w + s.w / 2]));
          ASSERT_GE(most, std::min(1.0, sy) / 2 - 0.01) << "row " << y << " of " << rows << " rows at " << s.w << "x" << s.h;
        }
      }
    }
}

// Every source row gets its share of the output height: the ink of a one-row
// stroke, summed down the output, is the scale within rounding (by nearest
// pixel a row gets a whole row more or less), and it touches at most two output
// rows beyond the scale (even rows, also where 350 or 200 rows are stretched to 4:3).
TEST(Framescale, RowsShareTheHeightEvenly) {
  for (int rows : {480, 350, 200})
    for (const size& s : sizes) {
      const double scale = double(s.h) / rows;
      framepicture out;
      for (int offset = 0; offset < 8; ++offset) {
        framepicture f = blank(640, rows);
        for (int y = offset; y < rows; y += 8)
          for (int x = 0; x < 640; ++x) f.pixels[std::size_t(y) * 640 + x] = ink;
        framescale(f, s.w, s.h, out);
        for (int y = offset; y < rows; y += 8) {
          double mass = 0;
          int touched = 0;
          for (int oy = int(y * scale); oy <= std::min(s.h - 1, int((y + 1) * scale)); ++oy) {
            double i = inkof(out.pixels[std::size_t(oy) * s.w]);
            mass += i;
            touched += i > 0;
          }
          ASSERT_NEAR(mass, scale, 0.02 * (scale + 1)) << "row " << y << " of " << rows << " at " << s.w << "x" << s.h;
          ASSERT_LE(touched, int(scale) + 2) << "row " << y << " of " << rows << " at " << s.w << "x" << s.h;
        }
      }
    }
}

// A whole multiple is plain nearest-pixel scaling: every pixel a copy, no blend.
TEST(Framescale, WholeMultipleIsNearestPixel) {
  framepicture f = blank(640, 480);
  for (std::size_t i = 0; i < f.pixels.size(); ++i) f.pixels[i] = uint32_t(i * 2654435761u) & 0xffffff;
  framepicture out, near;
  for (int k : {1, 2, 3}) {
    framescale(f, 640 * k, 480 * k, out);
    framestretch(f, 640 * k, 480 * k, near);
    ASSERT_EQ(out.pixels, near.pixels) << k;
  }
  f = blank(640, 350);
  for (std::size_t i = 0; i < f.pixels.size(); ++i) f.pixels[i] = uint32_t(i * 2654435761u) & 0xffffff;
  framescale(f, 1280, 700, out);
  framestretch(f, 1280, 700, near);
  EXPECT_EQ(out.pixels, near.pixels);
}

// One colour stays exactly that colour at every size: the weights add up.
TEST(Framescale, FlatColourStaysFlat) {
  for (const size& s : sizes) {
    framepicture f = blank(640, 350), out;
    for (auto& p : f.pixels) p = 0x7f3fc1;
    framescale(f, s.w, s.h, out);
    ASSERT_EQ(out.width, s.w);
    ASSERT_EQ(out.height, s.h);
    for (uint32_t p : out.pixels) ASSERT_EQ(p, 0x7f3fc1u) << s.w << "x" << s.h;
  }
}

// Enlarged, the picture stays sharp: only an output column that a border
// between two source columns runs through is a blend (at most one per border,
// none at a whole multiple), and it mixes just those two.
TEST(Framescale, SharpWhenEnlarged) {
  framepicture f = blank(640, 480), out;
  for (int x = 0; x < 640; x += 2)
    for (int y = 0; y < 480; ++y) f.pixels[std::size_t(y) * 640 + x] = ink;
  for (const size& s : sizes) {
    if (s.w < 640) continue;
    framescale(f, s.w, s.h, out);
    int blends = 0;
    for (int x = 0; x < s.w; ++x) {
      uint32_t p = out.pixels[std::size_t(100) * s.w + x];
      blends += p != ink && p != paper;
      uint32_t blue = p & 0xff, green = (p >> 8) & 0xff;
      ASSERT_NEAR(int(blue), 0xaa + (0x55 - 0xaa) * int(green) / 255, 1) << x;  // on the line paper-ink
    }
    EXPECT_LE(blends, s.w % 640 == 0 ? 0 : 639) << s.w << "x" << s.h;
  }
}

// The window redraws only the part that changed: the changed box scaled and
// drawn over the picture shown before gives the whole new picture exactly.
TEST(Framescale, ChangedPartGivesTheWholePicture) {
  uint32_t seed = 1;
  auto next = [&] { return seed = seed * 1103515245u + 12345u; };
  for (int rows : {480, 350})
    for (const size& s : sizes)
      for (int round = 0; round < 4; ++round) {
        framepicture before = blank(640, rows), now;
        for (auto& p : before.pixels) p = next() & 0xffffff;
        now = before;
        int x0 = int(next() % 640), y0 = int(next() % rows);
        int x1 = std::min(640, x0 + 1 + int(next() % 50)), y1 = std::min(rows, y0 + 1 + int(next() % 30));
        for (int y = y0; y < y1; ++y)
          for (int x = x0; x < x1; ++x) now.pixels[std::size_t(y) * 640 + x] = next() & 0xffffff;
        now.pixels[std::size_t(y0) * 640 + x0] ^= 1;  // at least one pixel differs
        framebox changed;
        ASSERT_TRUE(framechanged(before, now, changed));
        EXPECT_EQ(changed.x0, x0);
        EXPECT_EQ(changed.y0, y0);
        framepicture shown, whole;
        framescale(before, s.w, s.h, shown);
        framebox part = framescaled(changed, 640, s.w, rows, s.h);
        framescalepart(now, s.w, s.h, part, &shown.pixels[std::size_t(part.y0) * s.w + part.x0], s.w);
        framescale(now, s.w, s.h, whole);
        ASSERT_EQ(shown.pixels, whole.pixels) << rows << " rows at " << s.w << "x" << s.h << ", round " << round;
      }
  framepicture a = blank(640, 480), b = a;
  framebox none;
  EXPECT_FALSE(framechanged(a, b, none));
}

// A render into a picture rendered before is the picture a fresh render
// gives, after each kind of change between the two: pixels here and there, the
// palette, the page shown, another mode, the text mode and back, the picture
// scaled into or handed from another one, both forms of the pixels.
struct againcase {
  const char* what;
  void (*between)(framepicture& f, framepicture& other);
};
void rendered(framepicture& f, bool rgba) { rgba ? framerenderrgba(f) : framerender(f); }

const againcase agains[] = {
    {"nothing", [](framepicture&, framepicture&) {}},
    {"a pixel", [](framepicture&, framepicture&) { pixset(9, 7, 4); }},
    {"a pixel, rendered, and back", [](framepicture& f, framepicture&) {
       const int was = pixget(9, 7);
       pixset(9, 7, was ^ 5);
       framerender(f);
       pixset(9, 7, was);
     }},
    {"a line and a box", [](framepicture&, framepicture&) {
       drawline(0, 0, 639, 479, 14);
       fillbox(100, 100, 107, 101, 2);
     }},
    {"the palette", [](framepicture&, framepicture&) { palset(3, 5); }},
    {"the page shown", [](framepicture& f, framepicture&) {
       scrmode(9);  // two pages
       pixset(2, 2, 7);
       framerender(f);
       scrpages(1, 0);
       pixset(1, 1, 9);
       scrpages(1, 1);
     }},
    {"a mode of fewer rows", [](framepicture&, framepicture&) {
       scrmode(9);
       pixset(5, 5, 12);
     }},
    {"the text mode and back", [](framepicture& f, framepicture&) {
       scrmode(0);
       framerender(f);
       scrmode(12);
       pixset(6, 6, 3);
     }},
    {"scaled into", [](framepicture& f, framepicture& other) {
       framescale(other, 640, 480, f);
       pixset(7, 7, 5);
     }},
    {"handed another picture", [](framepicture& f, framepicture& other) {
       pixset(8, 8, 6);
       std::swap(f, other);
     }},
};

TEST(Framerender, AgainAsAFreshRender) {
  for (bool rgba : {false, true}) {
    for (const againcase& c : agains) {
      setadapter(adapter::vga);
      scrmode(12);
      for (int x = 0; x < 640; x += 3) drawline(x, 0, 639 - x, 479, x % 16);
      framepicture f, other;
      rendered(f, rgba);
      rendered(other, !rgba);
      c.between(f, other);
      rendered(f, rgba);
      framepicture fresh;
      rendered(fresh, rgba);
      EXPECT_EQ(f.width, fresh.width) << c.what;
      EXPECT_EQ(f.height, fresh.height) << c.what;
      EXPECT_TRUE(f.pixels == fresh.pixels) << c.what << (rgba ? ", RGBA" : ", RGB");
    }
  }
  scrmode(0);
}

}  // namespace
