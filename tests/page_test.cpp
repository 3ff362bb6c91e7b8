// page: screen set-up and palette, the picture file's header, the raster
// page, the fallbacks, and both menus.
#include <gtest/gtest.h>

#include <cstring>

#include "device/capture/raster.h"
#include "outputfixture.h"

namespace {

// Default palette registers of the 16-colour modes, by mode.
std::vector<int32_t> defaultpalette(int mode) {
  scrmode(mode);
  return std::vector<int32_t>(screen.palette, screen.palette + 16);
}

struct palettecase {
  const char* name;
  int16_t nativemaxy, background;
  int mode;
  int32_t attribute0;
  std::vector<int> blacked;
};
class PageScreen : public ::testing::TestWithParam<palettecase> {};

TEST_P(PageScreen, ModeAndPalette) {
  const palettecase& c = GetParam();
  librarystate(c.nativemaxy);
  std::vector<int32_t> want = defaultpalette(c.mode);
  want[0] = c.attribute0;
  for (int a : c.blacked) want[a] = 0;
  std::memset(screen.pages[0], 9, sizeof screen.pages[0]);
  int16_t mode = 0;
  page(mode, c.background);
  EXPECT_EQ(screen.mode, c.mode);
  EXPECT_EQ(tolm.outmode, 0);
  EXPECT_EQ(std::vector<int32_t>(screen.palette, screen.palette + 16), want);
  for (int i = 0; i < 640 * 480; ++i) ASSERT_EQ(screen.pages[0][i], 0) << i;
}

INSTANTIATE_TEST_SUITE_P(
    Backgrounds, PageScreen,
    ::testing::Values(palettecase{"ega_8", 349, 8, 9, 8, {}},
                      palettecase{"ega_4_blacks_4", 349, 4, 9, 4, {4}},
                      palettecase{"ega_9_blacks_9", 349, 9, 9, 9, {9}},
                      palettecase{"ega_high_bits_ignored", 349, 64 + 2, 9, 2, {2}},
                      palettecase{"vga_1", 479, 1, 12, 48 * 65536, {1}},
                      palettecase{"vga_63", 479, 63, 12, 4144959, {15}},
                      palettecase{"vga_20", 479, 20, 12, 15 * 256 + 48, {}}),
    [](const auto& i) { return std::string(i.param.name); });

TEST(Page, CgaScreen) {
  librarystate(199);
  int16_t mode = 0;
  page(mode, 5);
  EXPECT_EQ(screen.mode, 2);
  EXPECT_EQ(tolm.maxy, 199);
}

struct headercase {
  int16_t nativemaxy;
  uint8_t lo, hi, font;
};
class PageHeader : public ::testing::TestWithParam<headercase> {};

TEST_P(PageHeader, ThreeBytesAndTheFileScale) {
  const headercase& c = GetParam();
  librarystate(c.nativemaxy);
  tolm.fontcode = c.font;
  tolm.penx = 77;
  tolm.pencolour = 5;
  startrecording();
  EXPECT_EQ(tolm.outmode, 2);
  EXPECT_EQ(tolm.rastmode, 0);
  EXPECT_EQ(tolm.penx, -1);
  EXPECT_EQ(tolm.pencolour, -1);
  EXPECT_EQ(tolm.fileyscale, static_cast<float>(23950.0 / c.nativemaxy));
  EXPECT_EQ(picturebytes(), std::string({char(c.lo), char(c.hi), char(c.font)}));
}

INSTANTIATE_TEST_SUITE_P(Adapters, PageHeader,
                         ::testing::Values(headercase{349, 0x5D, 0x01, 2},
                                           headercase{479, 0xDF, 0x01, 1},
                                           headercase{199, 0xC7, 0x00, 0}));

TEST(Page, SecondPageClosesTheFileAndTheNextReplacesIt) {
  librarystate(349);
  startrecording();
  segout(0, 0, 10, 10, 1);
  int16_t mode = 0;
  page(mode, 0);
  EXPECT_EQ(tolm.picchan, 0);
  EXPECT_EQ(picturebytes().size(), 3u + 2 * 5);
  startrecording();
  EXPECT_EQ(picturebytes().size(), 3u);
}

struct rastercase {
  const char* name;
  int16_t nativemaxy, mode;
  int outmode, rastmode, screenmode, maxy, layout;
};
class PageRaster : public ::testing::TestWithParam<rastercase> {};

TEST_P(PageRaster, Layout) {
  const rastercase& c = GetParam();
  librarystate(c.nativemaxy);
  int16_t mode = c.mode;
  page(mode, 1);
  EXPECT_EQ(tolm.outmode, c.outmode);
  EXPECT_EQ(tolm.rastmode, c.rastmode);
  EXPECT_EQ(screen.mode, c.screenmode);
  EXPECT_EQ(tolm.maxy, c.maxy);
  EXPECT_EQ(rasterlayoutnow(), c.layout);
  EXPECT_EQ(screen.active, 0);
  EXPECT_EQ(screen.visible, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Modes, PageRaster,
    ::testing::Values(rastercase{"vga_medium", 479, 1, 1, 3, 9, 349, 3},
                      rastercase{"vga_small", 479, 2, 1, 4, 9, 349, 4},
                      rastercase{"ega_proportional", 349, 3, 1, 5, 9, 349, 5},
                      rastercase{"cga_falls_back_to_screen", 199, 1, 0, 3, 2, 199, 0},
                      rastercase{"screen_after_raster", 479, 0, 0, 0, 12, 479, 0}),
    [](const auto& i) { return std::string(i.param.name); });

TEST(Page, UnsupportedModeAfterClosingWindowsAndFile) {
  librarystate(349);
  startrecording();
  region(2, 0, 100, 0, 100, 0, 1, 0, 1, 0);
  int16_t mode = 5;
  expectliberror([&] { page(mode, 0); }, "page", 1);
  EXPECT_EQ(windows[2].opened, 0);
  EXPECT_EQ(tolm.picchan, 0);
}

// --- menus -----------------------------------------------------------------------

struct menucase {
  const char* name;
  int16_t nativemaxy;
  std::vector<std::string> keys;
  int16_t mode;
  int outmode, rastmode;
};
class PageMenu : public ::testing::TestWithParam<menucase> {};

TEST_P(PageMenu, ChoiceIsWrittenBack) {
  const menucase& c = GetParam();
  librarystate(c.nativemaxy);
  for (const std::string& k : c.keys) keypush(k);
  int16_t mode = -1;
  page(mode, 0);
  EXPECT_EQ(mode, c.mode);
  EXPECT_EQ(tolm.outmode, c.outmode);
  EXPECT_EQ(tolm.rastmode, c.rastmode);
  EXPECT_EQ(keypoll(), "") << "every key was taken";
  picturebytes();
}

INSTANTIATE_TEST_SUITE_P(
    Keys, PageMenu,
    ::testing::Values(
        menucase{"screen", 479, {"1"}, 0, 0, 0},
        menucase{"file", 349, {"2"}, 8, 2, 0},
        menucase{"quality_small", 479, {"3", "2"}, 2, 1, 4},
        menucase{"quality_proportional", 349, {"3", "3"}, 3, 1, 5},
        menucase{"cga_has_no_third_choice", 199, {"3", "2"}, 8, 2, 0},
        menucase{"other_keys_wait", 479, {"0", "4", "a", std::string("\0;", 2), "1"}, 0, 0, 0},
        menucase{"format_menu_refuses_4", 349, {"3", "4", "0", "1"}, 1, 1, 3}),
    [](const auto& i) { return std::string(i.param.name); });

TEST(PageMenu, CtrlCEndsTheProgram) {
  for (std::vector<std::string> keys : {std::vector<std::string>{"\x03"},
                                        std::vector<std::string>{"3", "\x03"}}) {
    librarystate(479);
    for (const std::string& k : keys) keypush(k);
    int16_t mode = -1;
    programended e = programend([&] { page(mode, 0); });
    EXPECT_EQ(e.status, 0);
    EXPECT_EQ(mode, -1);
  }
}

TEST(PageMenu, MenuScreenOfA350RowAdapter) {
  librarystate(349);
  keypush("1");
  int16_t mode = -1;
  page(mode, 3);
  // the menu is gone: the picture's own screen with its background
  EXPECT_EQ(screen.mode, 9);
  EXPECT_EQ(screen.palette[0], 3);
}

}  // namespace
