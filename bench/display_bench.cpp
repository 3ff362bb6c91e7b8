// The cost of the drawing primitives the library leans on, and of turning the
// visible page into the monitor's pixels.
#include <benchmark/benchmark.h>

#include <cstring>

#include "device/screen/display.h"
#include "device/screen/frame.h"

static void BM_DrawlineAcross(benchmark::State& state) {
  scrmode(12);
  for (auto _ : state) {
    drawline(0, 0, 639, 479, 14);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_DrawlineAcross);

static void BM_FillboxFullScreen(benchmark::State& state) {
  scrmode(12);
  int c = 0;
  for (auto _ : state) {
    fillbox(0, 0, 639, 479, c++ & 15);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_FillboxFullScreen);

// The baseline: the fill as it was first written, one row of bytes at a time
// (the row's length a variable there: the library's memset, never inlined stores).
static void* (*volatile rowfill)(void*, int, std::size_t) = std::memset;
static void BM_FillboxFullScreenByRows(benchmark::State& state) {
  scrmode(12);
  int c = 0;
  for (auto _ : state) {
    const uint8_t a = uint8_t(c++ & 15);
    for (int y = 0; y <= screen.lastrow; ++y) rowfill(screen.pages[screen.active] + y * 640, a, 640);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_FillboxFullScreenByRows);

// One character cell of the library's fonts: 8x16 pixels in four planes.
static pixelblock glyphcell() {
  pixelblock b = {8, 0, 16, 0};
  for (int i = 0; i < 16 * 4; ++i) b.push_back(uint8_t(0x5a ^ i));
  return b;
}

static void BM_BlockputGlyph(benchmark::State& state) {
  scrmode(12);
  const pixelblock b = glyphcell();
  int x = 0;
  for (auto _ : state) {
    blockput(x, 200, b, int(state.range(0)));
    x = (x + 9) % 632;
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_BlockputGlyph)->Arg(3)->Arg(4);

// The baseline: blockput as it was first written, each pixel of each plane one
// bit at a time through the action's switch (the checks of the arguments left out).
static int perbitcombine(int page, int block, int action) {
  switch (action) {
    case 0: return page | block;
    case 1: return page & block;
    case 2: return block ^ 1;
    case 3: return block;
    default: return page ^ block;
  }
}

static void perbitblockput(int x, int y, const pixelblock& src, int action) {
  int w = src[0] | src[1] << 8, h = src[2] | src[3] << 8, rowbytes = (w + 7) / 8;
  const int planes = screen.mode == 2 ? 1 : 4;
  const uint8_t* in = src.data() + 4;
  for (int r = 0; r < h; ++r) {
    uint8_t* dst = screen.pages[screen.active] + (y + r) * 640 + x;
    for (int p = 0; p < planes; ++p) {
      for (int c = 0; c < w; ++c) {
        int bit = in[c >> 3] >> (7 - (c & 7)) & 1;
        int now = dst[c] >> p & 1;
        int v = perbitcombine(now, bit, action);
        dst[c] = static_cast<uint8_t>((dst[c] & ~(1 << p)) | (v << p));
      }
      in += rowbytes;
    }
  }
  ++screen.generation;
}

static void BM_BlockputGlyphPerBit(benchmark::State& state) {
  scrmode(12);
  const pixelblock b = glyphcell();
  int x = 0;
  for (auto _ : state) {
    perbitblockput(x, 200, b, int(state.range(0)));
    x = (x + 9) % 632;
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_BlockputGlyphPerBit)->Arg(3)->Arg(4);

// The visible page to the RGB texture of a window, as every present does.
static void BM_FrameRender(benchmark::State& state) {
  scrmode(int(state.range(0)));
  if (state.range(0) == 0) {
    for (int r = 1; r <= 25; ++r) {
      txtpos(r, 1);
      txtout(std::string(79, char(0x80 + r)));
    }
  } else {
    for (int y = 0; y <= screen.lastrow; ++y) drawline(0, y, 639, screen.lastrow - y, y & 15);
  }
  framepicture f;
  for (auto _ : state) {
    framerender(f);
    benchmark::DoNotOptimize(f.pixels.data());
  }
}
BENCHMARK(BM_FrameRender)->Arg(12)->Arg(9)->Arg(0);

// The picture scaled to a window: the baseline is nearest-pixel stretching
// (framestretch) to the same size; a whole multiple (1280x960), between
// multiples (1279x959, 1024x768 of a 1366x768 screen, mode 9's 350 rows to 960)
// and below the mode (533x400).
static void scaled(benchmark::State& state, bool sharp) {
  const int w = int(state.range(0)), h = int(state.range(1)), mode = int(state.range(2));
  scrmode(mode);
  for (int y = 0; y <= screen.lastrow; ++y) drawline(0, y, 639, screen.lastrow - y, y & 15);
  framepicture f, out;
  framerender(f);
  for (auto _ : state) {
    if (sharp) framescale(f, w, h, out);
    else framestretch(f, w, h, out);
    benchmark::DoNotOptimize(out.pixels.data());
  }
}
static void BM_FrameStretchNearest(benchmark::State& state) { scaled(state, false); }
static void BM_FrameScale(benchmark::State& state) { scaled(state, true); }
#define SIZES ->Args({1280, 960, 12})->Args({1279, 959, 12})->Args({1024, 768, 12})->Args({1280, 960, 9})->Args({533, 400, 12})
BENCHMARK(BM_FrameStretchNearest) SIZES;
BENCHMARK(BM_FrameScale) SIZES;
#undef SIZES

// A drawn state as the window shows it: the part that changed (a broken line
// across the plot) found and scaled, against scaling the whole picture.
static void BM_FrameScaleChangedPart(benchmark::State& state) {
  scrmode(12);
  framepicture before, now, out;
  framerender(before);
  drawline(100, 300, 600, 120, 14);
  framerender(now);
  out.pixels.resize(1280 * 960);
  for (auto _ : state) {
    framebox box;
    framechanged(before, now, box);
    framebox part = framescaled(box, 640, 1280, 480, 960);
    framescalepart(now, 1280, 960, part, &out.pixels[std::size_t(part.y0) * 1280 + part.x0], 1280);
    benchmark::DoNotOptimize(out.pixels.data());
  }
}
BENCHMARK(BM_FrameScaleChangedPart);
