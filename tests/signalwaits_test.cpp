// A signal cuts every wait short: a long note of the music, a wait of the
// pace, a {sleep} of the key script; the end then runs in order, as after Ctrl+Break, from the wait itself.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <thread>

#include "device/host/host.h"
#include "device/host/keyboard.h"
#include "device/host/keyscript.h"
#include "device/screen/display.h"
#include "device/sound/sound.h"
#include "device/system/ends.h"
#include "device/system/settings.h"
#include "tests/support/ending.h"

namespace {

// f ended by a SIGTERM sent 50 ms after it began (from another thread, as the
// signal of another process would come).
programended signalledduring(const std::function<void()>& f) {
  std::thread sender([] {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    kill(getpid(), SIGTERM);
  });
  programended e = ending(f);
  sender.join();
  return e;
}

TEST(SignalWaits, EveryWaitEndsAtTheSignal) {
  setenv("TOLM_AUDIO", "none", 1);
  setenv("TOLM_FPS", "1", 1);
  settingsreload();
  const struct {
    const char* what;
    std::function<void()> wait;
  } waits[] = {
      // A whole note at the slowest tempo: 7.5 seconds of the silent player.
      {"a long note", [] { musplay("MFT32L1O2C"); }},
      // One drawn state a second: the next one waits for its deadline.
      {"the pace's wait",
       [] {
         for (int i = 0; i < 5; ++i) {
           ++screen.generation;
           hostpoll();
         }
       }},
      // A key script that sleeps before its key, the program waiting for it.
      {"a {sleep} of the key script",
       [] {
         keyscriptset("{sleep 5000}a");
         keywait();
       }},
  };
  for (const auto& w : waits) {
    programended e = signalledduring(w.wait);
    EXPECT_EQ(e.status, 0) << w.what;
    EXPECT_EQ(e.report, "*Break*") << w.what;
    EXPECT_FALSE(interruptpending()) << w.what;
  }
}

TEST(SignalWaits, AWaitWithoutASignalLastsItsTime) {
  auto begun = std::chrono::steady_clock::now();
  EXPECT_FALSE(signalwait(0.02));
  EXPECT_GE(std::chrono::steady_clock::now() - begun, std::chrono::milliseconds(20));
}

}  // namespace
