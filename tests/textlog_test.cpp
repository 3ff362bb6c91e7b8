// The text log: one line per text that symbol draws, for tests and for people
// who cannot see the screen. Its own program, so that the log is opened by the
// first text of the process.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "device/screen/display.h"
#include "device/system/settings.h"
#include "lib/tolm.h"
#include "lib/tolm_internal.h"
#include "tests/support/readfile.h"
#include "tests/support/setting.h"

namespace {

TEST(TextLog, OneLinePerDrawnTextFlushedAtOnce) {
  const std::string path = ::testing::TempDir() + "textlog_test.log";
  std::remove(path.c_str());
  const setting textlog("TOLM_TEXTLOG", path);
  setadapter(adapter::vga);
  scrmode(12);
  tolm.maxy = tolm.nativemaxy = 479;
  tolm.charheight = 16;
  tolm.fontcode = 2;
  tolm.outmode = 0;

  auto text = [](const std::string& s, int16_t x, int16_t y, int16_t op, int16_t colour) {
    symbol(s, x, y, op, colour);
  };
  // The stored p of many messages is a Latin p (0x70), the Cyrillic er is 0xE0.
  text("\x8e\xe8\xa8\xa1\xaa\xa0 \xae\xa1\xe0\xa0\x70\xa5\xad\xa8\xef", 20, 30, 1, 15);
  text("", 20, 50, 1, 15);          // empty: not drawn, not logged
  text("x", 20, 470, 1, 15);        // below the screen: not logged
  text("a\tb", -40, 460, 3, -1);    // logged though no cell is on the screen
  EXPECT_EQ(readfile(path),
            "20\t30\t1\t15\t\xd0\x9e\xd1\x88\xd0\xb8\xd0\xb1\xd0\xba\xd0\xb0 "
            "\xd0\xbe\xd0\xb1\xd1\x80\xd0\xb0p\xd0\xb5\xd0\xbd\xd0\xb8\xd1\x8f\n"
            "-40\t460\t3\t-1\ta b\n");
}

}  // namespace
