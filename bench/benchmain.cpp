// Common main of the benchmarks (it keeps the tests' main out of the link):
// headless and unthrottled, so that only the work itself is measured.
#include <benchmark/benchmark.h>

#include <cstdlib>

int main(int argc, char** argv) {
  setenv("TOLM_VIDEO", "none", 1);
  setenv("TOLM_FPS", "0", 1);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
