// The output stage: a clipped polyline on the screen only, recorded into the
// picture file, and rasterised dot by dot into page 1 (the proportional
// layout doubles every dot), and the raster saved as a PNG.
#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "device/system/files.h"
#include "device/capture/raster.h"
#include "lib/tolm.h"
#include "lib/tolm_internal.h"

namespace {

// The library as grabin leaves it on a VGA, "temp.gi" in the temporary directory.
void library() {
  tolm = tolmstate{};
  tolm.screentype = 12;
  tolm.nativemaxy = tolm.maxy = 479;
  tolm.charheight = 16;
  tolm.fontcode = 2;
  std::string path = (std::filesystem::temp_directory_path() / "bench-temp.gi").string();
  tolm.picpath = path.size() < 40 ? path + std::string(40 - path.size(), ' ') : path.substr(0, 40);
  tolm.picfile = path;
}

constexpr int n = 200;
float xs[n], ys[n];

void polyline(benchmark::State& state, int16_t mode) {
  library();
  page(mode, 0);
  int16_t w = 0;
  region(w, 20, 620, 20, 320, -1.2f, 1.2f, -1.2f, 1.2f, 0);
  for (int k = 0; k < n; ++k) {
    xs[k] = float(std::cos(k * 0.1) * 1.3);
    ys[k] = float(std::sin(k * 0.13) * 1.3);
  }
  int16_t colour = 1;
  for (auto _ : state) {
    int16_t first = 0, last = n - 1;
    lineo(w, first, last, xs, ys, colour);
    colour = int16_t(colour % 15 + 1);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * (n - 1));
  if (tolm.picchan > 0) {
    fileclose(tolm.picchan);
    tolm.picchan = 0;
  }
}

void BM_PolylineScreen(benchmark::State& s) { polyline(s, 0); }
void BM_PolylineFile(benchmark::State& s) { polyline(s, 8); }
void BM_PolylineRasterMedium(benchmark::State& s) { polyline(s, 1); }
void BM_PolylineRasterProportional(benchmark::State& s) { polyline(s, 3); }
BENCHMARK(BM_PolylineScreen);
BENCHMARK(BM_PolylineFile);
BENCHMARK(BM_PolylineRasterMedium);
BENCHMARK(BM_PolylineRasterProportional);

void BM_RasterSave(benchmark::State& state) {
  library();
  int16_t mode = int16_t(state.range(0));
  page(mode, 0);
  int16_t w = 0;
  region(w, 20, 620, 20, 320, -1.2f, 1.2f, -1.2f, 1.2f, 2);
  std::string path = (std::filesystem::temp_directory_path() / "bench-raster.png").string();
  for (auto _ : state) benchmark::DoNotOptimize(rastersave(path));
}
BENCHMARK(BM_RasterSave)->Arg(1)->Arg(2)->Arg(3);

}  // namespace
