// Real sound through SDL's disk audio driver: the samples written to the file
// are analysed for the frequency and the length of every tone.
#include <gtest/gtest.h>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "device/sound/audio.h"
#include "device/sound/soundqueue.h"
#include "device/sound/sound.h"
#include "tests/support/diskaudio.h"
#include "tests/support/soundruns.h"

namespace {

constexpr int rate = diskaudiorate;

using tone = soundrun;

// Runs of sound separated by at least 4 ms of exact silence.
std::vector<tone> tones(const std::vector<int16_t>& s) { return soundruns(s, rate / 250); }

// Frequency from the upward zero crossings of the middle of a tone.
double frequency(const std::vector<int16_t>& s, const tone& t) {
  long from = t.start + t.length / 10, to = t.start + t.length * 9 / 10;
  double first = -1, last = -1;
  int crossings = 0;
  for (long i = from; i < to; ++i) {
    if (s[i] < 0 && s[i + 1] >= 0) {
      double at = i + double(-s[i]) / (s[i + 1] - s[i]);
      if (first < 0) first = at;
      last = at;
      ++crossings;
    }
  }
  return crossings < 2 ? 0 : rate * (crossings - 1) / (last - first);
}

void settle() {
  while (musqueue() > 0) std::this_thread::sleep_for(std::chrono::milliseconds(5));
}

TEST(Audio, DiskDriverRecordsTonesOfTheRightPitchAndLength) {
  const std::string raw = diskaudiostart("audiotest");

  musplay("MFMLT120L4O2A");  // 1: legato A of octave 2, 0.5 s
  if (!audioisopen()) GTEST_SKIP() << "SDL's disk audio driver is not available";
  musplay("P4MNAA");        // 2, 3: a rest, then two normal quarters (7/8 sounds)
  soundmute(true);
  musplay("MLAP8");         // muted: 0.5 s of silence, then an eighth rest
  soundmute(false);
  musplay("MNA");           // 4
  musplay("MBMNL8CDEFGAB>C"); // 5..12 in the background while the program goes on
  long spins = 0;
  while (musqueue() > 0) ++spins;
  settle();
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  soundend();

  const std::vector<int16_t> s = diskaudiosamples(raw);
  std::vector<tone> t = tones(s);
  ASSERT_EQ(t.size(), 12u);

  std::printf("measured: A of octave 2 %.3f Hz, legato quarter %.5f s, quarter to quarter %.5f s\n",
              frequency(s, t[0]), t[0].length / double(rate), (t[2].start - t[1].start) / double(rate));
  // The A of octave 2 is 440 Hz within 1%, and a quarter at T120 lasts 0.5 s within 2%.
  EXPECT_NEAR(frequency(s, t[0]), 440.0, 4.4);
  EXPECT_NEAR(t[0].length / double(rate), 0.5, 0.01);
  EXPECT_NEAR((t[1].start - t[0].start) / double(rate), 1.0, 0.02);   // A and the rest
  EXPECT_NEAR(t[1].length / double(rate), 0.4375, 0.00875);           // 7/8 of the quarter
  EXPECT_NEAR((t[2].start - t[1].start) / double(rate), 0.5, 0.01);   // quarter to quarter
  // The muted half second and the rest keep their time.
  EXPECT_NEAR((t[3].start - t[2].start) / double(rate), 0.5 + 0.5 + 0.25, 0.025);
  EXPECT_NEAR(frequency(s, t[3]), 440.0, 4.4);
  EXPECT_NEAR(t[3].length / double(rate), 0.4375, 0.00875);
  // Background eighths, C of octave 2 up to C of octave 3.
  EXPECT_NEAR(frequency(s, t[4]), 262.0, 2.6);
  EXPECT_NEAR(frequency(s, t[11]), 523.0, 5.2);
  EXPECT_GT(spins, 0);
  for (int i = 5; i < 12; ++i)
    EXPECT_NEAR((t[i].start - t[i - 1].start) / double(rate), 0.25, 0.005) << i;

  // Rises and falls: no tone starts or ends at a loud sample.
  for (const tone& x : t) {
    EXPECT_LT(std::abs(s[x.start]), 1000);
    EXPECT_LT(std::abs(s[x.start + x.length - 1]), 1000);
  }
  if (!HasFailure()) diskaudioremove(raw);
}

}  // namespace
