// A drawn state of the search against one straightforward evaluation of the
// functional, N = 99, in the same run. This program links the real search
// display (the other benchmarks link the recording stand-in): a drawn state is
// what showTrial does for an evaluation drawn with "Да", the previous broken line
// left as trace, the new one bright, and the "S =" text.
#include <benchmark/benchmark.h>

#include <limits>
#include <string>
#include <vector>

#include "app/display.h"
#include "app/search.h"
#include "app/state.h"
#include "device/screen/display.h"
#include "device/system/numtext.h"
#include "lib/tolm.h"

namespace {

// The program's state for a search of 99 variables from the cone between unit
// circles one apart, on the VGA, the search picture set up.
void searchpicture() {
  static bool started = false;
  if (!started) {
    const int16_t quiet = 1;
    grabin(screenvga, "", font8x16, quiet);
    started = true;
  }
  searchsetup(99, 1, 1, 1, 1);
  int64_t c = 0;
  surfaceArea(N, Y, c);  // the first evaluation sets the picture up
}

void drawnstates(benchmark::State& state) {
  searchpicture();
  int16_t i = 1;
  double h = H;
  for (auto _ : state) {
    // As the search goes: one ordinate moved, a slightly different area.
    Y[i] = B[i] + h;
    showTrial(Y, N, 5.99 + h);
    Y[i] = B[i];
    i = int16_t(i % N + 1);
    if (i == 1) h = -h;
  }
}

void BM_DrawnState(benchmark::State& state) { drawnstates(state); }
BENCHMARK(BM_DrawnState);

// The baseline: every glyph put, though it lies on the screen as it would be put.
void BM_DrawnStateEveryGlyph(benchmark::State& state) {
  glyphsremembered(false);
  drawnstates(state);
  glyphsremembered(true);
}
BENCHMARK(BM_DrawnStateEveryGlyph);

// The "S =" line alone, as a drawn state writes it (17 opaque cells), the
// areas of the trials of a search: the first digits stay, the last few change.
// Argument: glyphs remembered (1), or every glyph put (0, the baseline).
void BM_AreaLine(benchmark::State& state) {
  searchpicture();
  glyphsremembered(state.range(0) != 0);
  int k = 0;
  for (auto _ : state) {
    const double area = 5.990412 - 1e-8 * k + 1e-6 * ((k * 37) % 101);
    const std::string number = numtext(static_cast<float>(area));
    const std::string line = "S =" + number + std::string(number.size() < 14 ? 14 - number.size() : 0, ' ');
    symbol(line, 50, 90, textopaque, lightgreen);
    k = (k + 1) % 100000;
  }
  glyphsremembered(true);
}
BENCHMARK(BM_AreaLine)->Arg(1)->Arg(0);

// One evaluation as the straightforward search makes it, all 99 terms anew; the
// display returns at once (an evaluation that is no improvement, not drawn).
void BM_StraightEvaluation(benchmark::State& state) {
  searchpicture();
  replayAll = 0;
  shownArea = -std::numeric_limits<double>::infinity();
  int64_t c = 0;
  int16_t i = 1;
  for (auto _ : state) {
    Y[i] = B[i] + H;
    benchmark::DoNotOptimize(surfaceArea(N, Y, c));
    Y[i] = B[i];
    i = int16_t(i % N + 1);
  }
}
BENCHMARK(BM_StraightEvaluation);

}  // namespace
