// The start-up banner as the monitor shows it, on each adapter: the picture
// saved by the key script's shot, read pixel by pixel at the places worked out
// by hand from what the banner must show (the ground in palette entry 0, the
// three frames, the slanted mark drawn twice, the three texts), everything else
// the ground, and the texts where the text log says they are.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "device/host/keyboard.h"
#include "device/host/keyscript.h"
#include "device/screen/cp866.h"
#include "device/screen/display.h"
#include "device/sound/sound.h"
#include "lib/tolm.h"
#include "tests/support/ending.h"
#include "tests/support/pngread.h"
#include "tests/support/readfile.h"
#include "tests/support/setting.h"

namespace {

std::string cp(const std::string& utf8) {
  std::string out;
  for (std::size_t i = 0; i < utf8.size();)
    out += static_cast<char>(cp866byte(static_cast<char32_t>(utf8next(utf8, i))));
  return out;
}

const std::string title = "TOLM - библиотека графических подпрограмм для Q-BASICа";
const std::string version = "Версия 7.0";

// A place on the screen and the colour it must show there.
struct probe {
  int x, y;
  int16_t colour;
  const char* what;
};

// What one adapter's banner must show. The mark stands h = maxy div 50 scan
// lines a mark row from row round(0.38 maxy) on; scan line i is mark row i div h
// at 195 - 2i div h, and again 2 pixels to the left. Mark rows 0 and 7 hold the
// cells 0, 1, 33 and 34 (pixels 0..15 and 264..279 of the row), row 3 the cells
// 0 and 34.
struct screenshow {
  adapter a;
  int maxy, markfirst, marklast, markrow3;  // scan lines: the first, the last, row 3's first
  int titlerow, townrow, versionrow, cellrows;
  int32_t ground;                           // palette entry 0 as the banner sets it
  std::vector<uint8_t> t;                   // the title's first letter, row by row
};

const uint8_t t8[8] = {0xFC, 0xB4, 0x30, 0x30, 0x30, 0x30, 0x78, 0x00};  // 'T' of the 8x8 font
const std::vector<uint8_t> t8x8(t8, t8 + 8);
const std::vector<uint8_t> t8doubled = {0xFC, 0xFC, 0xB4, 0xB4, 0x30, 0x30, 0x30, 0x30,
                                        0x30, 0x30, 0x30, 0x30, 0x78, 0x78, 0x00, 0x00};
const std::vector<uint8_t> t8x16 = {0x00, 0x00, 0x7E, 0x7E, 0x5A, 0x18, 0x18, 0x18,
                                    0x18, 0x18, 0x18, 0x3C, 0x00, 0x00, 0x00, 0x00};

const screenshow shows[] = {
    // CGA: 3 lines a mark row from 76; every colour but 0 shows as 1.
    {adapter::cga, 199, 76, 99, 85, 121, 159, 137, 8, -1, t8x8},
    // EGA: 6 lines from 133, the 8x16 font, the ground EGA colour 1 (blue).
    {adapter::ega, 349, 133, 180, 151, 213, 287, 241, 16, 1, t8x16},
    // VGA: 9 lines from 182, the 8x8 font doubled, the ground blue 40 of 63.
    {adapter::vga, 479, 182, 253, 209, 292, 397, 331, 16, 40 << 16, t8doubled}};

std::vector<probe> probes(const screenshow& s) {
  const int m = s.maxy - 1, y = 40;  // the frames' last row; a row crossing only the frames
  std::vector<probe> p = {
      {0, 0, black, "corner, outside the frames"},
      {0, y, black, "left of the outer frame"},
      {1, y, white, "outer frame, left, first column"},
      {5, y, white, "outer frame, left, fifth column"},
      {6, y, black, "gap after the outer frame"},
      {10, y, black, "gap before the middle frame"},
      {11, y, lightblue, "middle frame, left"},
      {15, y, lightblue, "middle frame, left, fifth column"},
      {16, y, black, "gap after the middle frame"},
      {21, y, lightred, "inner frame, left"},
      {25, y, lightred, "inner frame, left, fifth column"},
      {26, y, black, "inside the inner frame"},
      {639, y, black, "right of the outer frame"},
      {638, y, white, "outer frame, right"},
      {634, y, white, "outer frame, right, fifth column"},
      {633, y, black, "gap inside the outer frame, right"},
      {628, y, lightblue, "middle frame, right"},
      {618, y, lightred, "inner frame, right"},
      {613, y, black, "inside the inner frame, right"},
      {320, 0, black, "above the outer frame"},
      {320, 1, white, "outer frame, top"},
      {320, 11, lightblue, "middle frame, top"},
      {320, 21, lightred, "inner frame, top"},
      {320, m, white, "outer frame, bottom"},
      {320, m - 4, white, "outer frame, bottom, fifth row"},
      {320, m - 5, black, "gap above the outer frame's bottom"},
      {320, m - 10, lightblue, "middle frame, bottom"},
      {320, m - 20, lightred, "inner frame, bottom"},
      {320, s.maxy, black, "the last row, below the frames"},
      // Mark row 0, scan line 0 at 195 (and 193): cells 0, 1 and 33, 34.
      {192, s.markfirst, black, "left of the mark's first line"},
      {193, s.markfirst, white, "mark, first line, the copy's first pixel"},
      {200, s.markfirst, white, "mark, first line, inside"},
      {210, s.markfirst, white, "mark, first line, the first drawing's pixel 15"},
      {211, s.markfirst, black, "mark, first line, after cell 1"},
      {320, s.markfirst, black, "mark, first line, between the rings"},
      {456, s.markfirst, black, "mark, first line, before cell 33"},
      {457, s.markfirst, white, "mark, first line, cell 33 of the copy"},
      {474, s.markfirst, white, "mark, first line, cell 34's last pixel"},
      {475, s.markfirst, black, "mark, first line, after the mark"},
      // Mark row 7, the last scan line at 180 (and 178).
      {177, s.marklast, black, "left of the mark's last line"},
      {178, s.marklast, white, "mark, last line, the copy's first pixel"},
      {195, s.marklast, white, "mark, last line, cell 1's last pixel"},
      {196, s.marklast, black, "mark, last line, after cell 1"},
      {459, s.marklast, white, "mark, last line, cell 34's last pixel"},
      {460, s.marklast, black, "mark, last line, after the mark"},
      // Mark row 3, its first scan line at 189 (and 187): cells 0 and 34 alone.
      {186, s.markrow3, black, "left of mark row 3"},
      {187, s.markrow3, white, "mark row 3, the copy's first pixel"},
      {196, s.markrow3, white, "mark row 3, cell 0's last pixel"},
      {197, s.markrow3, black, "mark row 3, after cell 0"},
      {458, s.markrow3, black, "mark row 3, before cell 34"},
      {459, s.markrow3, white, "mark row 3, cell 34 of the copy"},
      {468, s.markrow3, white, "mark row 3, cell 34's last pixel"},
      {469, s.markrow3, black, "mark row 3, after the mark"},
  };
  // The title's 'T' in the banner's font, in yellow (ORed onto the ground).
  for (int r = 0; r < s.cellrows; ++r)
    for (int b = 0; b < 8; ++b)
      p.push_back({108 + b, s.titlerow + r, (s.t[r] << b & 0x80) ? yellow : black,
                   "the title's first letter"});
  return p;
}

// A box of the screen and the only colour other than the ground that may show in it.
struct box {
  int left, top, right, bottom;
  int16_t colour;
};

TEST(BannerModel, TheShotOfEachAdapter) {
  soundhandclock(true);
  char tmpl[] = "/tmp/bannermodelXXXXXX";
  const std::string dir = mkdtemp(tmpl);
  const std::string log = dir + "/text.log";
  const setting shots("TOLM_SHOTS", dir);
  const setting textlog("TOLM_TEXTLOG", log);
  std::string logged;
  for (const screenshow& s : shows) {
    setadapter(s.a);
    keyflush();
    keyscriptset("{shot banner}");
    const int16_t quiet = 0;
    ending([&] { grabin(screendetect, "", font8x16, quiet); });
    const std::string where = "maxy " + std::to_string(s.maxy);

    // The three texts of this run in the text log: x, y, operation OR, colour,
    // the text (the town is the library's own choice).
    const std::string all = readfile(log), run = all.substr(logged.size());
    logged = all;
    std::istringstream lines(run);
    std::string line[3], more;
    for (std::string& l : line) std::getline(lines, l);
    EXPECT_FALSE(std::getline(lines, more)) << where << ": a fourth text " << more;
    EXPECT_EQ(line[0], "108\t" + std::to_string(s.titlerow) + "\t2\t14\t" + title) << where;
    const std::string town = "272\t" + std::to_string(s.townrow) + "\t2\t11\t";
    EXPECT_EQ(line[1].substr(0, town.size()), town) << where;
    EXPECT_EQ(line[2], "280\t" + std::to_string(s.versionrow) + "\t2\t14\t" + version) << where;
    const std::string townname = line[1].size() > town.size() ? cp(line[1].substr(town.size())) : "";

    // The colours the monitor shows: the defaults, and entry 0 as the banner sets it.
    const bool cga = s.maxy == 199;
    scrmode(cga ? 2 : s.maxy == 349 ? 9 : 12);
    if (!cga) palset(0, s.ground);
    uint32_t rgb[16];
    for (int a = 0; a < 16; ++a) rgb[a] = attrrgb(a);
    scrmode(0);
    auto shown = [&](int16_t colour) { return rgb[cga ? colour != 0 : colour]; };

    const rgbpicture shot = pngload(dir + "/banner.png");
    ASSERT_EQ(shot.width, 640) << where;
    ASSERT_EQ(shot.height, s.maxy + 1) << where;
    auto pixel = [&](int x, int y) { return shot.pixels[std::size_t(y) * 640 + x]; };
    for (const probe& p : probes(s))
      EXPECT_EQ(pixel(p.x, p.y), shown(p.colour))
          << where << ": " << p.what << " at (" << p.x << ", " << p.y << ")";

    // Inside the inner frame nothing but the mark and the texts, each in its
    // colour on the ground, and each text shows.
    const int cells[3] = {int(cp(title).size()), int(townname.size()), int(cp(version).size())};
    const box boxes[4] = {
        {178, s.markfirst, 474, s.marklast, white},
        {108, s.titlerow, 108 + 8 * cells[0] - 1, s.titlerow + s.cellrows - 1, yellow},
        {272, s.townrow, 272 + 8 * cells[1] - 1, s.townrow + s.cellrows - 1, lightcyan},
        {280, s.versionrow, 280 + 8 * cells[2] - 1, s.versionrow + s.cellrows - 1, yellow}};
    int strays = 0, lit[4] = {0, 0, 0, 0};
    for (int y = 26; y <= s.maxy - 26; ++y)
      for (int x = 26; x <= 613; ++x) {
        const uint32_t c = pixel(x, y);
        if (c == shown(black)) continue;
        int in = -1;
        for (int k = 0; k < 4 && in < 0; ++k)
          if (x >= boxes[k].left && x <= boxes[k].right && y >= boxes[k].top && y <= boxes[k].bottom)
            in = k;
        if (in >= 0 && c == shown(boxes[in].colour)) {
          ++lit[in];
        } else if (strays++ == 0) {
          ADD_FAILURE() << where << ": stray colour at (" << x << ", " << y << ")";
        }
      }
    EXPECT_EQ(strays, 0) << where;
    for (int k = 1; k < 4; ++k) EXPECT_GT(lit[k], 8 * cells[k - 1]) << where << ": text " << k;
    std::remove((dir + "/banner.png").c_str());
  }
  std::remove(log.c_str());
  rmdir(dir.c_str());
}

}  // namespace
