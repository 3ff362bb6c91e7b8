// Display text of a single: the axis labels and the area line make one per tick
// or per evaluation.
#include <benchmark/benchmark.h>

#include "device/system/numtext.h"

static void numtextsingle(benchmark::State& state) {
  const float values[] = {0.2f, 3.1415927f, 12345678.0f, 0.30000012f, -0.0009f, 250.0f, 1.0e-7f};
  size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(numtext(values[i]));
    i = (i + 1) % (sizeof values / sizeof values[0]);
  }
}
BENCHMARK(numtextsingle);

// A value whose rounding digit reads as an exact half needs the full expansion.
static void numtextsinglehalf(benchmark::State& state) {
  const float v = 12345675.0f;
  for (auto _ : state) benchmark::DoNotOptimize(numtext(v));
}
BENCHMARK(numtextsinglehalf);

static void numtextdouble(benchmark::State& state) {
  const double v = 1.0 / 3.0;
  for (auto _ : state) benchmark::DoNotOptimize(numtext(v));
}
BENCHMARK(numtextdouble);
