// The line editor against a model of its own: the code buffer and the cells
// worked out key by key, on every adapter and font, for seeded random fields,
// texts and key sequences. Compared: the field as the monitor shows it just
// before the last key (a snapshot), the text handed back, and the screen after.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <random>
#include <optional>
#include <string>
#include <vector>

#include "device/screen/display.h"
#include "device/screen/frame.h"
#include "device/host/keyboard.h"
#include "device/host/keyscript.h"
#include "device/sound/sound.h"
#include "device/system/settings.h"
#include "lib/tolm.h"
#include "lib/tolm_internal.h"
#include "tests/support/pngread.h"
#include "tests/support/glyphrow.h"
#include "tests/support/setting.h"

namespace {

// The attribute the glyph bits of colour k take: one plane on CGA, else bits 0..3.
int glyphattr(int k, bool cga) { return cga ? (k != 0) : (k & 15); }

// What drawbox stores for a colour 0..255: the low byte, above 15 counting as 15.
int boxattr(int k, bool cga) { return cga ? (k != 0) : (k & 255) > 15 ? 15 : (k & 255); }

// The code buffer counts its cells from 1, and n must be set before load is called. Cell 0 holds
// 255, which is not a blank, so the backward scan of the End key stops there at the latest.
struct model {
  int n = 0;
  std::vector<int> code;  // 0..n, code[0] = 255
  int pos = 1;
  bool cancelled = false;

  // Reads exactly n characters, so the caller cuts or pads the text first.
  void load(const std::string& text) {
    code.assign(n + 1, 32);
    code[0] = 255;
    for (int i = 1; i <= n; ++i) code[i] = static_cast<uint8_t>(text[i - 1]);
    pos = 1;
  }
  void key(const std::string& k) {
    if (k.size() == 1) {
      const int ch = static_cast<uint8_t>(k[0]);
      if (ch == 27) {
        // Esc blanks the whole field and, through load, puts the cursor back on cell 1.
        load(std::string(n, ' '));
      } else if (ch == 8 && pos > 1) {
        // Backspace steps left, then closes the gap; on cell 1 it matches no branch and changes
        // nothing.
        --pos;
        for (int i = pos; i < n; ++i) code[i] = code[i + 1];
        code[n] = 32;
      } else if (ch >= 32 && pos == n) {
        // On the last cell a character overwrites and the cursor stays, so pos never passes n.
        code[n] = ch;
      } else if (ch >= 32) {
        // Inserting shifts from the right end down, so no cell is overwritten before it is copied;
        // the last character drops out.
        for (int i = n; i > pos; --i) code[i] = code[i - 1];
        code[pos++] = ch;
      }
      return;
    }
    // Longer keys are a zero byte and a scan code: 75 left, 77 right, 71 Home, 79 End, 83 Delete.
    switch (static_cast<uint8_t>(k[1])) {
      case 75: if (pos > 1) --pos; break;
      case 77: if (pos < n) ++pos; break;
      case 71: pos = 1; break;
      case 79:
        pos = n;
        while (code[pos] == 32) --pos;
        // End goes one past the last non-blank. With n = 5, "ab" stops the scan at 2 and gives 3;
        // a full field goes 5, 4, 5; a blank one goes from 0 to 1.
        if (pos == n) pos = n - 1;
        ++pos;
        break;
      case 83:
        for (int i = pos; i < n; ++i) code[i] = code[i + 1];
        code[n] = 32;
        break;
      default: break;
    }
  }
  // Trailing blanks go, typed ones included; leading and inner ones stay.
  std::string result() const {
    std::string s;
    for (int i = 1; i <= n; ++i) s += static_cast<char>(code[i]);
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
  }
};

struct EditorModel : ::testing::Test {
  std::string dir;
  void SetUp() override {
    char tmpl[] = "/tmp/editlinmodelXXXXXX";
    dir = mkdtemp(tmpl);
    soundhandclock(true);  // the clicks and the closing figure take no time
    shots.emplace("TOLM_SHOTS", dir);
  }
  void TearDown() override {
    // Each case writes the same picture name, so one unlink empties the directory, as rmdir
    // requires.
    unlink((dir + "/field.png").c_str());
    rmdir(dir.c_str());
    shots.reset();
  }
  // Optional, because the setting can only be made once SetUp knows the directory.
  std::optional<setting> shots;
};

// The first twelve entries must stay the printable ones, since the starting texts draw from
// indices 0 to 11. Backspace and Delete stand twice to come up more often. The two-byte keys need
// an explicit length, as a literal beginning with a zero byte would make an empty string.
const std::vector<std::string>& keypool() {
  static const std::vector<std::string> pool = {
      "a", "B", "7", " ", ".", "-", "\x8f", "\xe0", "\xff", "\x80", "\xb3", "~",  // printable
      "\b", "\b", "\x1b", "\x01", "\t", "\n",                                     // control
      std::string("\0K", 2), std::string("\0M", 2), std::string("\0G", 2), std::string("\0O", 2),
      std::string("\0S", 2), std::string("\0S", 2), std::string("\0H", 2), std::string("\0;", 2),
  };
  return pool;
}

TEST_F(EditorModel, RandomKeySequencesOnEveryAdapter) {
  // The fixed seed repeats the same cases on each run, so a reported case number can be found
  // again.
  std::mt19937 rng(20240611);
  auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  struct Screen { adapter a; int16_t font; };
  const Screen screens[] = {{adapter::vga, 1}, {adapter::vga, 0}, {adapter::ega, 1},
                            {adapter::ega, 0}, {adapter::cga, 0}};
  for (const Screen& s : screens) {
    setadapter(s.a);
    const int16_t detect = 0, quiet = 1, bg = static_cast<int16_t>(pick(0, 63));
    grabin(detect, "", s.font, quiet);
    int16_t mode = 0;
    page(mode, bg);
    const bool cga = tolm.maxy == 199;
    for (int c = 0; c < 40; ++c) {
      // A busy picture under and around the field.
      for (int i = 0; i < 60; ++i)
        fillbox(pick(0, 639), pick(0, tolm.maxy), pick(0, 639), pick(0, tolm.maxy), pick(0, 15));
      const int16_t x = static_cast<int16_t>(pick(1, 630));
      const int16_t y = static_cast<int16_t>(pick(1, tolm.maxy - tolm.charheight - 1));
      // One field in four may be up to 100 cells, 800 pixels, which reaches the clipping at the
      // right edge.
      const int16_t length = static_cast<int16_t>(pick(0, 3) ? pick(1, 12) : pick(1, 100));
      // One colour in six comes from -3 to 40, to try the masking to four bits.
      const int16_t colour = static_cast<int16_t>(pick(0, 5) ? pick(1, 15) : pick(-3, 40));
      // Values above 255 test the low byte: off CGA, 256 frames in 0 and 300, whose low byte is
      // 44, in 15.
      const int16_t framecolour = static_cast<int16_t>(pick(0, 300));
      std::string text;
      for (int i = pick(0, 16); i > 0; --i) text += keypool()[pick(0, 11)];
      if (pick(0, 6) == 0) text += "\x05";
      std::vector<std::string> keys;
      for (int i = pick(0, 30); i > 0; --i) keys.push_back(keypool()[pick(0, keypool().size() - 1)]);
      const bool cancel = pick(0, 5) == 0;
      const int16_t sound = static_cast<int16_t>(pick(0, 1));

      model m;
      // A field reaching column 639 is cut to whole cells: x = 600 with length 12 leaves 39 / 8 =
      // 4 cells, ending at pixel 631. As x is at most 630, at least one cell remains.
      m.n = 8 * length + x >= 639 ? (639 - x) / 8 : length;
      std::string fitted = text.substr(0, m.n);
      fitted.resize(m.n, ' ');
      m.load(fitted);
      for (const std::string& k : keys) m.key(k);
      const int xe = x + 8 * m.n - 1, ye = y + tolm.charheight - 1;

      // Serves twice: as the ground the expected picture is drawn on, and as the screen that must
      // be back after the edit.
      std::vector<uint8_t> before(screen.pages[0], screen.pages[0] + 640 * (tolm.maxy + 1));
      std::vector<uint8_t> want = before;
      auto at = [&](int px, int py) -> uint8_t& { return want[std::size_t(py) * 640 + px]; };
      // The frame lies one pixel outside the cells; the ranges of x, y and n keep it on the
      // screen.
      for (int px = x - 1; px <= xe + 1; ++px) at(px, y - 1) = at(px, ye + 1) = boxattr(framecolour, cga);
      for (int py = y - 1; py <= ye + 1; ++py) at(x - 1, py) = at(xe + 1, py) = boxattr(framecolour, cga);
      for (int i = 1; i <= m.n; ++i)
        for (int r = 0; r < tolm.charheight; ++r)
          for (int b = 0; b < 8; ++b) {
            uint8_t& p = at(x + 8 * (i - 1) + b, y + r);
            // The high bit is the leftmost pixel. Unlit pixels become 0, so the picture underneath
            // does not show through.
            p = (glyphrow(tolm.fontcode, m.code[i], r) << b) & 0x80 ? glyphattr(colour, cga) : 0;
            // The cursor is the glyph of character 255, XORed over its cell in the bright colour.
            // With colour 7 off CGA, a lit pixel turns 7 ^ 15 = 8 and an unlit one 15.
            if ((glyphrow(tolm.fontcode, 255, r) << b) & 0x80 && i == m.pos)
              p ^= glyphattr(colour | 8, cga);
          }
      // The snapshot holds RGB values, so expected attributes are translated before comparing.
      uint32_t rgb[16];
      for (int a = 0; a < 16; ++a) rgb[a] = attrrgb(a);

      keyflush();
      for (const std::string& k : keys) keypush(k);
      // The script follows the pushed keys, so the snapshot shows the field after all of them,
      // before Enter or F10 closes it.
      keyscriptset(cancel ? "{shot field}{f10}" : "{shot field}{enter}");
      std::string edited = text;
      editlin(edited, x, y, length, sound, colour, framecolour);

      const std::string where = "case " + std::to_string(c) + " maxy " + std::to_string(tolm.maxy) +
                                " font " + std::to_string(tolm.fontcode) + " x " + std::to_string(x) +
                                " y " + std::to_string(y) + " length " + std::to_string(length);
      EXPECT_EQ(edited, cancel ? "" : m.result()) << where;
      EXPECT_TRUE(std::memcmp(before.data(), screen.pages[0], before.size()) == 0)
          << where << ": the screen is not restored";
      const rgbpicture shot = pngload(dir + "/field.png");
      // Must stop the test on a mismatch, because the loop below indexes both pictures by the same
      // count.
      ASSERT_EQ(shot.pixels.size(), want.size()) << where;
      int wrong = 0, first = -1;
      // Counts every wrong pixel but keeps only the first index; 1285 would be reported as (5, 2).
      for (std::size_t i = 0; i < want.size(); ++i)
        if (shot.pixels[i] != rgb[want[i]] && wrong++ == 0) first = static_cast<int>(i);
      EXPECT_EQ(wrong, 0) << where << ": first wrong pixel at (" << first % 640 << ", " << first / 640
                          << ")";
    }
  }
}

}  // namespace
