// The bare search timed for the web edition's benchmark (bench/web/compare.sh):
// the whole Hooke-Jeeves search from the cone between unit circles one apart,
// with a display that records nothing, built natively and to WebAssembly alike.
// Prints the median milliseconds of one search over the runs.
//   baresearch [N [RUNS]]   (N 99, RUNS 7 by default)
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "app/search.h"
#include "app/state.h"
#include "device/host/keyboard.h"
#include "tests/support/recorddisplay.h"

int main(int argc, char** argv) {
  int n = argc > 1 ? std::atoi(argv[1]) : 99;
  int runs = argc > 2 ? std::atoi(argv[2]) : 7;
  setenv("TOLM_VIDEO", "none", 1);  // the search polls the keyboard: headless
  setenv("TOLM_FPS", "0", 1);
  searchsetup(int16_t(n), 1, 1, 0, 1);  // from the cone between unit circles
  keyflush();
  displayreset();
  displayrecording = false;
  displaydrawnonly = true;  // as the program's display: only the trials it draws are handed over
  std::vector<double> ms;
  for (int r = 0; r < runs; ++r) {
    auto start = std::chrono::steady_clock::now();
    initialPoint();
    hookeJeeves();
    ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
  }
  std::sort(ms.begin(), ms.end());
  std::printf("%.3f ms (median of %d), %lld evaluations, F0 %.17g\n", ms[ms.size() / 2], runs,
              static_cast<long long>(count), F0);
  return 0;
}
