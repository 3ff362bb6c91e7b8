// Evaluations per second of the bare search: the whole Hooke-Jeeves search from
// the cone between unit circles one apart, with a display that records nothing.
#include <benchmark/benchmark.h>

#include <cmath>

#include "app/search.h"
#include "app/state.h"
#include "device/keyboard.h"
#include "tests/support/recorddisplay.h"

static void wholesearch(benchmark::State& state) {
  N = int16_t(state.range(0));
  M = int16_t(N - 1);
  X1 = 1;
  Y1 = 1;
  initialShape = 1;
  PI = 4 * std::atan(1.0);
  EPS = 1E-6;
  keyflush();
  displayreset();
  displayrecording = false;
  int64_t evaluations = 0;
  for (auto _ : state) {
    initialPoint();
    hookeJeeves();
    evaluations += count;
  }
  benchmark::DoNotOptimize(F0);
  state.SetItemsProcessed(evaluations);
  state.counters["evaluations"] = double(count);
}
BENCHMARK(wholesearch)->Arg(10)->Arg(99)->Unit(benchmark::kMillisecond);
