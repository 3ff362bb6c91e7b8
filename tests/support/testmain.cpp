// Common main of the test programs: headless, unthrottled, and every end of the
// program throws programended instead of leaving the process.
#include <gtest/gtest.h>

#include <cstdlib>

#include "device/system/ends.h"

int main(int argc, char** argv) {
  setenv("TOLM_VIDEO", "none", 1);
  setenv("TOLM_FPS", "0", 1);
  endsthrow(true);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
