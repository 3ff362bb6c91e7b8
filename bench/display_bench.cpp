// The cost of the drawing primitives the library leans on, and of turning the
// visible page into the monitor's pixels.
#include <benchmark/benchmark.h>

#include "device/display.h"
#include "device/frame.h"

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

// One character cell of the library's fonts: 8x16 pixels in four planes.
static void BM_BlockputGlyph(benchmark::State& state) {
  scrmode(12);
  pixelblock b = {8, 0, 16, 0};
  for (int i = 0; i < 16 * 4; ++i) b.push_back(uint8_t(0x5a ^ i));
  int x = 0;
  for (auto _ : state) {
    blockput(x, 200, b, int(state.range(0)));
    x = (x + 9) % 632;
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_BlockputGlyph)->Arg(3)->Arg(4);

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
