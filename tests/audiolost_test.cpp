// The audio device going away while the music plays: SDL's disk audio driver
// gives up on its device when a write fails, here at a file-size limit a
// quarter of a second into the music. The music keeps its time in silence, and
// standard error says so once.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <string>
#include <thread>

#include "device/sound/audio.h"
#include "device/sound/sound.h"
#include "tests/support/diskaudio.h"

namespace {

using std::chrono::steady_clock;

double seconds(steady_clock::time_point since) {
  return std::chrono::duration<double>(steady_clock::now() - since).count();
}

// Seconds until the queue has drained after musplay(music).
double playtime(const char* music) {
  auto t0 = steady_clock::now();
  musplay(music);
  while (musqueue() > 0) std::this_thread::sleep_for(std::chrono::milliseconds(2));
  return seconds(t0);
}

TEST(AudioLost, MusicGoesOnSilentlyWithOneLine) {
  const std::string raw = diskaudiostart("audiolosttest");
  // 0.25 s of 16-bit mono at 48 kHz, then every write fails (and no SIGXFSZ).
  std::signal(SIGXFSZ, SIG_IGN);
  rlimit was{};
  getrlimit(RLIMIT_FSIZE, &was);
  rlimit small = was;
  small.rlim_cur = 24000;
  setrlimit(RLIMIT_FSIZE, &small);

  testing::internal::CaptureStderr();
  double first = playtime("MLT120L2O2A");  // a legato half note: 1 s
  bool open = audioisopen();
  double second = playtime("L4AP4");        // a quarter and a quarter rest: 1 s
  soundend();
  std::string err = testing::internal::GetCapturedStderr();
  setrlimit(RLIMIT_FSIZE, &was);
  diskaudioremove(raw);
  if (!open) GTEST_SKIP() << "SDL's disk audio driver is not available";

  std::printf("with the device gone: a 1 s note took %.3f s, the next 1 s %.3f s\n", first, second);
  const std::string line = "sound: the audio device is gone; music plays silently\n";
  auto at = err.find(line);
  ASSERT_NE(at, std::string::npos) << err;
  EXPECT_EQ(err.find(line, at + 1), std::string::npos) << "said more than once:\n" << err;
  // The music keeps its time (a lost device plays no faster), and goes on.
  EXPECT_GE(first, 0.8);
  EXPECT_LT(first, 5.0);
  EXPECT_GE(second, 0.8);
  EXPECT_LT(second, 5.0);
}

}  // namespace
