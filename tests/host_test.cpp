// The headless host: snapshots show what the frame buffer holds as the monitor
// would, and the text screen comes out as UTF-8.
#include <gtest/gtest.h>
#include <png.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "device/screen/display.h"
#include "device/screen/frame.h"
#include "device/host/host.h"
#include "device/capture/shots.h"
#include "device/host/keyboard.h"
#include "device/host/keyscript.h"
#include "device/screen/textfont.h"
#include "device/system/settings.h"
#include "tests/support/readfile.h"
#include "tests/support/setting.h"

namespace {
namespace fs = std::filesystem;

struct image {
  int width = 0, height = 0;
  std::vector<uint32_t> rgb;
  uint32_t at(int x, int y) const { return rgb[std::size_t(y) * width + x]; }
};

image readpng(const fs::path& p) {
  image im;
  png_image pi{};
  pi.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&pi, p.c_str())) return im;
  pi.format = PNG_FORMAT_RGB;
  std::vector<uint8_t> buf(PNG_IMAGE_SIZE(pi));
  png_image_finish_read(&pi, nullptr, buf.data(), 0, nullptr);
  im.width = int(pi.width), im.height = int(pi.height);
  for (std::size_t i = 0; i < buf.size(); i += 3) im.rgb.push_back(buf[i] << 16 | buf[i + 1] << 8 | buf[i + 2]);
  return im;
}

class Shots : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("hostshots-" + std::to_string(getpid()));
    fs::create_directories(dir);
    shots.emplace("TOLM_SHOTS", dir.string());
  }
  void TearDown() override {
    shots.reset();
    fs::remove_all(dir);
  }
  fs::path dir;
  std::optional<setting> shots;
};

TEST_F(Shots, TextScreenAsPictureAndUtf8) {
  scrmode(0);
  txtcolor(14, 1);
  txtpos(2, 3);
  txtout("\x8c\xa8\xad  ");  // "Мин" and two blanks to be trimmed
  txtcolor(7, 0);
  txtpos(25, 80);
  txtout("\x01");
  hostshot("text");
  std::string lines = readfile(dir / "text.txt");
  EXPECT_EQ(lines, textscreenutf8());
  std::string expect = "\n  \xd0\x9c\xd0\xb8\xd0\xbd\n" + std::string(22, '\n') + std::string(79, ' ') + "\xe2\x98\xba\n";
  EXPECT_EQ(lines, expect);

  image im = readpng(dir / "text.png");
  ASSERT_EQ(im.width, 640);
  ASSERT_EQ(im.height, 400);
  // Cell (row 2, column 3) in yellow on blue, glyph by glyph.
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 8; ++x) {
      bool on = (textfont[0x8c][y] << x) & 0x80;
      ASSERT_EQ(im.at(16 + x, 16 + y), on ? attrrgb(14) : attrrgb(1)) << x << "," << y;
    }
  EXPECT_EQ(im.at(0, 0), 0x000000u);
}

// Graphics snapshots are the visible page at the mode's own size, palette applied.
TEST_F(Shots, GraphicsPageAtItsOwnSize) {
  scrmode(9);
  fillbox(0, 0, 639, 349, 4);
  palset(4, 0x3f);     // EGA white
  scrpages(1, 0);
  fillbox(0, 0, 639, 349, 2);  // the hidden page stays hidden
  scrpages(0, 0);
  pixset(639, 349, 1);
  hostshot("ega");
  EXPECT_FALSE(fs::exists(dir / "ega.txt"));
  image im = readpng(dir / "ega.png");
  ASSERT_EQ(im.width, 640);
  ASSERT_EQ(im.height, 350);
  EXPECT_EQ(im.at(0, 0), 0xffffffu);
  EXPECT_EQ(im.at(639, 349), attrrgb(1));
  scrmode(0);
}

TEST_F(Shots, ScriptShotWaitsForTheProgramToWait) {
  scrmode(12);
  keyflush();
  keyscriptset("{shot a}x");
  pixset(5, 5, 12);
  EXPECT_EQ(keypoll(), "");
  EXPECT_FALSE(fs::exists(dir / "a.png"));
  EXPECT_EQ(keywait(), "x");
  image im = readpng(dir / "a.png");
  ASSERT_EQ(im.height, 480);
  EXPECT_EQ(im.at(5, 5), attrrgb(12));
  scrmode(0);
}

TEST_F(Shots, EndSnapshotWhenShotsAreAsked) {
  scrmode(0);
  txtout("bye");
  hostend();
  EXPECT_TRUE(fs::exists(dir / "end.png"));
  EXPECT_EQ(readfile(dir / "end.txt").substr(0, 4), "bye\n");
}

// A 4:3 picture of mode 2: every source row stretched to whole rows, no blending.
TEST(Frame, StretchKeepsPixelsSharp) {
  scrmode(2);
  drawline(0, 1, 639, 1, 1);
  framepicture f, big;
  framerender(f);
  ASSERT_EQ(f.height, 200);
  framestretch(f, 1280, 960, big);
  for (int y = 0; y < 960; ++y) {
    uint32_t expect = (y * 200 / 960) == 1 ? attrrgb(1) : attrrgb(0);
    ASSERT_EQ(big.pixels[std::size_t(y) * 1280 + 7], expect) << y;
  }
  scrmode(0);
}
}  // namespace

namespace {
using std::chrono::steady_clock;

// At a pace of 50 states a second every newly drawn state that the program polls
// over stays a beat (20 ms); polls with nothing new drawn are not held.
TEST(Pace, DrawnStatesStayABeat) {
  scrmode(12);
  keyflush();
  keyscriptset("");
  hostsetpace(50);
  keypoll();
  auto start = steady_clock::now();
  for (int i = 0; i < 5; ++i) {
    pixset(i, 0, 15);
    keypoll();
  }
  auto drawn = steady_clock::now();
  for (int i = 0; i < 1000; ++i) keypoll();
  auto idle = steady_clock::now();
  hostsetpace(0);
  EXPECT_GE(drawn - start, std::chrono::milliseconds(80));
  EXPECT_LT(idle - drawn, std::chrono::seconds(1));  // held polls would take 20 s
  scrmode(0);
}

// Keys waiting are handed out as they come, whatever the pace: at one beat a
// second, 200 keys each drawing a new state take far less than a second (held,
// they would take 200 s); the state is shown once they are all taken.
TEST(Pace, KeysWaitingAreNotHeld) {
  scrmode(12);
  keyflush();
  keyscriptset("");
  hostsetpace(1);
  keypoll();
  for (int i = 0; i < 200; ++i) keypush("a");
  auto start = steady_clock::now();
  int taken = 0;
  for (; taken < 200 && !keypoll().empty(); ++taken) pixset(taken, 1, 15);
  auto end = steady_clock::now();
  keypoll();  // nothing waits now: the state is shown at its deadline
  hostsetpace(0);
  EXPECT_EQ(taken, 200);
  EXPECT_LT(end - start, std::chrono::seconds(1));
  scrmode(0);
}
}  // namespace
