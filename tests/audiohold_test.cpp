// The music holds while the PC is halted (the Pause key) and goes on where it
// stopped: through SDL's disk audio driver, a tone cut by a hold is silent for
// the hold and then sounds out the rest of its length.
#include <gtest/gtest.h>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "device/sound/audio.h"
#include "device/sound/sound.h"
#include "device/sound/soundqueue.h"
#include "tests/support/diskaudio.h"
#include "tests/support/soundruns.h"

namespace {

constexpr int rate = diskaudiorate;

// First and last sounding sample of each run of sound parted by 20 ms of silence.
std::vector<std::pair<long, long>> runs(const std::vector<int16_t>& s) {
  std::vector<std::pair<long, long>> out;
  for (const soundrun& r : soundruns(s, rate / 50)) out.push_back({r.start, r.start + r.length - 1});
  return out;
}

TEST(AudioHold, AToneHeldGoesOnWhereItStopped) {
  const std::string raw = diskaudiostart("audiohold");

  musplay("MBMLT120L2O3A");  // one legato half note in the background: 1 s
  if (!audioisopen()) GTEST_SKIP() << "SDL's disk audio driver is not available";
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  soundhold(true);
  int during = musqueue();
  double before = soundtime();
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  EXPECT_NEAR(soundtime(), before, 0.005);  // the music's clock stands still
  soundhold(false);
  EXPECT_EQ(during, 1);
  while (musqueue() > 0) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  soundend();

  const std::vector<int16_t> s = diskaudiosamples(raw);
  auto r = runs(s);
  ASSERT_EQ(r.size(), 2u);
  double first = double(r[0].second - r[0].first) / rate, gap = double(r[1].first - r[0].second) / rate;
  double second = double(r[1].second - r[1].first) / rate;
  std::printf("sounded %.3f s, held %.3f s, sounded %.3f s\n", first, gap, second);
  EXPECT_NEAR(first + second, 1.0, 0.01);  // the whole note, not a sample lost or added
  EXPECT_GE(gap, 0.45);  // silent at least while held (the device plays in buffers of some ms)
  EXPECT_GT(first, 0.25);
  EXPECT_LT(first, 0.5);
  if (!HasFailure()) diskaudioremove(raw);
}

}  // namespace
