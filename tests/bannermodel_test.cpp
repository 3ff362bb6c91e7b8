// The start-up banner as the monitor shows it, on each adapter, against a model
// of its own: the ground and palette entry 0, the mark (XOR, then OR two pixels
// to the left, slanted), the three frames, and the three texts where the text
// log says they are, in the banner's font.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "device/screen/display.h"
#include "device/host/keyboard.h"
#include "device/screen/cp866.h"
#include "device/host/keyscript.h"
#include "device/sound/sound.h"
#include "device/system/settings.h"
#include "lib/tolm.h"
#include "lib/tolm_internal.h"
#include "tests/support/ending.h"
#include "tests/support/pngread.h"
#include "tests/support/setting.h"

namespace {

std::string cp(const std::string& utf8) {
  std::string out;
  for (std::size_t i = 0; i < utf8.size();) out += static_cast<char>(cp866byte(static_cast<char32_t>(utf8next(utf8, i))));
  return out;
}

std::vector<std::string> split(const std::string& line) {
  std::vector<std::string> f;
  std::size_t at = 0, tab;
  while ((tab = line.find('\t', at)) != std::string::npos) f.push_back(line.substr(at, tab - at)), at = tab + 1;
  f.push_back(line.substr(at));
  return f;
}

int rounded(double v) { return static_cast<int>(std::nearbyint(v)); }

struct Adapter { adapter a; int maxy, fontcode; int32_t palette0; };

TEST(BannerModel, TheShotOfEachAdapter) {
  soundhandclock(true);
  char tmpl[] = "/tmp/bannermodelXXXXXX";
  const std::string dir = mkdtemp(tmpl);
  const std::string log = dir + "/text.log";
  const setting shots("TOLM_SHOTS", dir);
  const setting textlog("TOLM_TEXTLOG", log);
  const Adapter adapters[] = {{adapter::cga, 199, 0, -1}, {adapter::ega, 349, 2, 1}, {adapter::vga, 479, 1, 40 << 16}};
  int runs = 0;
  for (const Adapter& ad : adapters) {
    setadapter(ad.a);
    keyflush();
    keyscriptset("{shot banner}");
    const int16_t detect = 0, font = 1, quiet = 0;
    ending([&] { grabin(detect, "", font, quiet); });
    ++runs;
    const std::string where = "maxy " + std::to_string(ad.maxy);

    // The three lines of this run in the text log.
    std::ifstream in(log, std::ios::binary);
    std::vector<std::string> lines;
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    ASSERT_EQ(lines.size(), 3u * runs) << where;
    const int maxy = ad.maxy;
    const int rows[3] = {rounded(maxy * static_cast<double>(0.61f)), rounded(maxy * static_cast<double>(0.85f) - 10),
                         rounded(maxy * static_cast<double>(0.69f))};
    const int xs[3] = {108, 272, 280}, colours[3] = {14, 11, 14};
    std::string texts[3] = {cp("TOLM - библиотека графических подпрограмм для Q-BASICа"), "", cp("Версия 7.0")};
    for (int k = 0; k < 3; ++k) {
      const std::vector<std::string> f = split(lines[3 * (runs - 1) + k]);
      ASSERT_EQ(f.size(), 5u) << where;
      EXPECT_EQ(f[0], std::to_string(xs[k])) << where << " line " << k + 1;
      EXPECT_EQ(f[1], std::to_string(rows[k])) << where << " line " << k + 1;
      EXPECT_EQ(f[2], "2") << where << " line " << k + 1;
      EXPECT_EQ(f[3], std::to_string(colours[k])) << where << " line " << k + 1;
      if (k == 1) texts[1] = cp(f[4]);  // the town: the library's own choice
      else EXPECT_EQ(cp(f[4]), texts[k]) << where << " line " << k + 1;
    }

    // The model of the picture, attribute by attribute.
    const bool cga = maxy == 199;
    const int all = cga ? 1 : 15;
    auto attr = [&](int c) { return cga ? (c != 0) : c; };
    std::vector<uint8_t> want(640 * (maxy + 1), 0);
    auto at = [&](int x, int y) -> uint8_t& { return want[std::size_t(y) * 640 + x]; };
    const int h = maxy / 50, t = rounded(maxy * static_cast<double>(0.38f));
    for (int i = 0; i < 8 * h; ++i)
      for (int j = 0; j < 280; ++j)
        if (bannermark[j / 8] & (0x80 >> (i / h))) {
          at(195 - 2 * i / h + j, t + i) ^= all;
          at(193 - 2 * i / h + j, t + i) |= all;
        }
    auto box = [&](int x1, int y1, int x2, int y2, int c) {
      for (int x = x1; x <= x2; ++x) at(x, y1) = at(x, y2) = attr(c);
      for (int y = y1; y <= y2; ++y) at(x1, y) = at(x2, y) = attr(c);
    };
    for (int k = 0, m = maxy - 1; k <= 4; ++k) {
      box(k + 1, k + 1, 638 - k, m - k, 15);
      box(k + 11, k + 11, 628 - k, m - k - 10, 9);
      box(k + 21, k + 21, 618 - k, m - k - 20, 12);
    }
    for (int k = 0; k < 3; ++k)
      for (std::size_t i = 0; i < texts[k].size(); ++i) {
        const int x = xs[k] + 8 * static_cast<int>(i), c = static_cast<uint8_t>(texts[k][i]), g = c < 32 ? 0 : c - 32;
        if (x > 632) continue;
        for (int r = 0; r < (cga ? 8 : 16); ++r) {
          const uint8_t bits = ad.fontcode == 0 ? font8[8 * g + r] : ad.fontcode == 1 ? font8[8 * g + r / 2] : font16[16 * g + r];
          for (int b = 0; b < 8; ++b)
            if ((bits << b) & 0x80) at(x + b, rows[k] + r) |= attr(colours[k]);
        }
      }

    // The colours the monitor shows: the defaults, and entry 0 as the banner sets it.
    scrmode(cga ? 2 : maxy == 349 ? 9 : 12);
    if (!cga) palset(0, ad.palette0);
    uint32_t rgb[16];
    for (int a = 0; a < 16; ++a) rgb[a] = attrrgb(a);
    scrmode(0);

    const rgbpicture shot = pngload(dir + "/banner.png");
    ASSERT_EQ(shot.width, 640) << where;
    ASSERT_EQ(shot.height, maxy + 1) << where;
    int wrong = 0, first = -1;
    for (std::size_t i = 0; i < want.size(); ++i)
      if (shot.pixels[i] != rgb[want[i]] && wrong++ == 0) first = static_cast<int>(i);
    EXPECT_EQ(wrong, 0) << where << ": first wrong pixel at (" << first % 640 << ", " << first / 640 << ")";
    std::remove((dir + "/banner.png").c_str());
  }
  std::remove(log.c_str());
  rmdir(dir.c_str());
}

}  // namespace
