// Common main of the benchmarks (it keeps the tests' main out of the link).
#include <benchmark/benchmark.h>

BENCHMARK_MAIN();
