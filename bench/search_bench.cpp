// Evaluations per second of the bare search: the whole Hooke-Jeeves search from
// the cone between unit circles one apart, with a display that records nothing;
// the search with its own incremental evaluation against the straightforward one
// (every term anew), in the same run.
#include <benchmark/benchmark.h>

#include "app/search.h"
#include "app/state.h"
#include "device/host/keyboard.h"
#include "tests/support/recorddisplay.h"
#include "tests/support/searchoracle.h"

static void wholesearch(benchmark::State& state, searchend (*search)()) {
  searchsetup(int16_t(state.range(0)), 1, 1, 0, 1);  // from the cone between unit circles
  keyflush();
  displayreset();
  displayrecording = false;
  displaydrawnonly = true;  // as the program's display: only the trials it draws are handed over
  int64_t evaluations = 0;
  for (auto _ : state) {
    initialPoint();
    search();
    evaluations += count;
  }
  benchmark::DoNotOptimize(F0);
  state.SetItemsProcessed(evaluations);
  state.counters["evaluations"] = double(count);
}
static void BM_Search(benchmark::State& s) { wholesearch(s, hookeJeeves); }
static void BM_SearchOracle(benchmark::State& s) { wholesearch(s, oraclesearch); }
BENCHMARK(BM_Search)->Arg(10)->Arg(30)->Arg(99)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SearchOracle)->Arg(10)->Arg(30)->Arg(99)->Unit(benchmark::kMillisecond);
