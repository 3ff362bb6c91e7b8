// The picture file's records go out one fileput each, straight to the system;
// the editor plays a click string on every key.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <string>

#include "device/system/files.h"
#include "device/sound/sound.h"

// One draw record (two 16-bit words) a call.
static void fileputrecord(benchmark::State& state) {
  char name[] = "/tmp/filebenchXXXXXX";
  int fd = mkstemp(name);
  close(fd);
  fileopen(name, 1);
  const std::string record("\x12\x01\x34\x02", 4);
  for (auto _ : state) fileput(1, record);
  fileclose(1);
  unlink(name);
  state.SetBytesProcessed(state.iterations() * 4);
}
BENCHMARK(fileputrecord);

// The line editor's click after its set-up string, on the tests' clock.
static void musplayclick(benchmark::State& state) {
  soundhandclock(true);
  musplay("T255MBMLL64");
  for (auto _ : state) {
    musplay("N78");
    soundadvance(0.0125);
    benchmark::DoNotOptimize(musqueue());
  }
  musplay("T120MFMNL4");
}
BENCHMARK(musplayclick);
