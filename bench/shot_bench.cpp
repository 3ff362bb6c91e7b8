// Shot files: the cost of writing whole or not at all (temporary name, then
// rename) against writing the same bytes straight into the file, and the PNG
// encoding that comes before either.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "device/capture/png.h"
#include "device/capture/shotfile.h"

namespace {

// A 640 x 480 picture with some structure, as a screen shot has.
std::vector<uint32_t> picture() {
  std::vector<uint32_t> rgb(640 * 480);
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x) rgb[y * 640 + x] = ((x / 40 + y / 30) % 3) ? 0x0000aa : ((x * y) % 7 ? 0xffff55 : 0);
  return rgb;
}

const std::string& shotbytes() {
  static const std::string bytes = pngrgb(640, 480, picture());
  return bytes;
}

std::string shotpath() { return (std::filesystem::temp_directory_path() / "bench-shot.png").string(); }

// Baseline: the bytes straight into the file.
void BM_ShotStraight(benchmark::State& state) {
  const std::string path = shotpath();
  for (auto _ : state) {
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
    benchmark::DoNotOptimize(::write(fd, shotbytes().data(), shotbytes().size()));
    ::close(fd);
  }
}
BENCHMARK(BM_ShotStraight);

void BM_ShotWhole(benchmark::State& state) {
  const std::string path = shotpath();
  for (auto _ : state) benchmark::DoNotOptimize(shotwrite(path, shotbytes()));
}
BENCHMARK(BM_ShotWhole);

void BM_ShotEncode(benchmark::State& state) {
  const std::vector<uint32_t> rgb = picture();
  for (auto _ : state) benchmark::DoNotOptimize(pngrgb(640, 480, rgb));
}
BENCHMARK(BM_ShotEncode);

}  // namespace
