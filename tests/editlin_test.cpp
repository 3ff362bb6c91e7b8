// The line editor: the field cut to the screen, every key of its table, and the
// screen under the field given back exactly on every exit.
#include <gtest/gtest.h>

#include <png.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "device/screen/display.h"
#include "device/system/ends.h"
#include "device/screen/frame.h"
#include "device/host/keyboard.h"
#include "device/host/keyscript.h"
#include "device/system/settings.h"
#include "lib/tolm.h"
#include "lib/tolm_internal.h"
#include "tests/support/setting.h"

namespace {

const std::string enter = "\r", esc = "\x1b", bs = "\b", f10("\0D", 2), left("\0K", 2),
                  right("\0M", 2), home("\0G", 2), end("\0O", 2), del("\0S", 2), f1("\0;", 2);

// A 640x480 screen with a busy picture, so that a field restored from the
// wrong place or not at all shows in the frame buffer.
struct Editor : ::testing::Test {
  void SetUp() override {
    setadapter(adapter::vga);
    scrmode(12);
    tolm.maxy = 479;
    tolm.nativemaxy = 479;
    tolm.charheight = 16;
    tolm.fontcode = 2;
    tolm.outmode = 0;
    keyflush();
    fillbox(0, 0, 639, 479, 1);
    for (int x = 0; x < 640; x += 7) drawline(x, 0, 639 - x, 479, x % 16);
    std::memcpy(before, screen.pages, sizeof before);
  }
  void TearDown() override { EXPECT_TRUE(restored()) << "screen not as it was"; }
  bool restored() const { return std::memcmp(before, screen.pages, sizeof before) == 0; }

  // Edit text in a field of length cells at (x, 100) with the keys typed ahead.
  std::string edit(std::string text, int16_t x, int16_t length, const std::vector<std::string>& keys,
                   int16_t sound = 0) {
    for (const std::string& k : keys) keypush(k);
    const int16_t y = 100, colour = 15, frame = 7;
    editlin(text, x, y, length, sound, colour, frame);
    return text;
  }

  uint8_t before[2][640 * 480];
};

std::vector<std::string> chars(const std::string& s) {
  std::vector<std::string> keys;
  for (char c : s) keys.emplace_back(1, c);
  return keys;
}

std::vector<std::string> operator+(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

TEST_F(Editor, KeysOfTheTable) {
  struct Row {
    const char* what;
    std::string initial;
    int16_t length;
    std::vector<std::string> keys;
    std::string result;
  };
  const Row rows[] = {
      {"Enter at once returns the text", "2", 5, {enter}, "2"},
      {"typing appends at the cursor", "", 5, chars("12") + chars("\r"), "12"},
      {"insert shifts the rest right", "abc", 5, {home, "X", enter}, "Xabc"},
      {"insert in a full field loses the last cell", "abcde", 5, {"X", enter}, "Xabcd"},
      {"the last cell is overwritten", "abcde", 5, {end, "Z", "Y", enter}, "abcdY"},
      {"End on a blank field goes to cell 1", "", 5, {end, "a", enter}, "a"},
      {"End on a full field goes to cell n", "abcde", 5, {end, "Z", enter}, "abcdZ"},
      {"End goes past the last character", "ab d", 5, {end, "Z", enter}, "ab dZ"},
      {"Backspace at cell 1 changes nothing", "abc", 5, {bs, enter}, "abc"},
      {"Left at cell 1 stays there", "abc", 5, {left, "X", enter}, "Xabc"},
      {"Backspace closes the gap", "abcd", 5, {right, right, bs, enter}, "acd"},
      {"Backspace after the text", "abc", 5, {end, bs, bs, enter}, "a"},
      {"Delete closes the gap", "abcde", 5, {right, del, enter}, "acde"},
      {"Delete at cell n blanks it only", "abcde", 5, {end, del, enter}, "abcd"},
      {"Right stops at cell n", "ab", 3, {right, right, right, right, "Z", enter}, "abZ"},
      {"Home goes to cell 1", "abc", 5, {end, home, "X", enter}, "Xabc"},
      {"leading blanks stay", "", 5, {right, right, "a", enter}, "  a"},
      {"Esc then Enter returns the empty text", "abc", 5, {esc, enter}, ""},
      {"Esc clears and puts the cursor in cell 1", "abc", 5, {end, esc, "x", enter}, "x"},
      {"F10 cancels", "abc", 5, {"x", f10}, ""},
      {"other keys are ignored", "ab", 5, {"\t", f1, std::string("\0H", 2), enter}, "ab"},
      {"any byte from 32 up is typed", "", 5, {"\xa0", "\xff", " ", "\x80", enter}, "\xa0\xff \x80"},
  };
  for (const Row& r : rows) {
    EXPECT_EQ(edit(r.initial, 100, r.length, r.keys), r.result) << r.what;
    EXPECT_TRUE(restored()) << r.what;
    EXPECT_EQ(keypoll(), "") << r.what << ": keys left over";
  }
}

TEST_F(Editor, FieldIsCutToTheScreen) {
  struct Row {
    int16_t x, length, cells;
  };
  const Row rows[] = {{1, 100, 79}, {600, 10, 4}, {100, 5, 5}, {100, 67, 67}, {100, 68, 67}};
  for (const Row& r : rows) {
    // Typing more than fits: the field holds exactly its cells.
    EXPECT_EQ(edit("", r.x, r.length, chars(std::string(100, 'a') + "\r")),
              std::string(r.cells, 'a'))
        << r.x << " " << r.length;
    // A longer initial text is cut to the field.
    EXPECT_EQ(edit(std::string(100, 'b'), r.x, r.length, {enter}), std::string(r.cells, 'b'))
        << r.x << " " << r.length;
  }
}

TEST_F(Editor, CutTextIsTheCallersFromTheStart) {
  // Cancelling empties the variable; a shorter text comes back padded while
  // editing, and Enter drops the padding again.
  std::string text = "abcdefghij";
  keypush(f10);
  const int16_t x = 600, y = 100, length = 10, silent = 0, colour = 15, frame = 7;
  editlin(text, x, y, length, silent, colour, frame);
  EXPECT_EQ(text, "");
  EXPECT_EQ(edit("abcdefghij", 600, 10, {enter}), "abcd");
}

TEST_F(Editor, OutputModeIsKeptAndNothingIsRecorded) {
  // Output mode 2 with no picture file open: a record written while editing
  // would end the program with a file error.
  tolm.outmode = 2;
  tolm.picchan = -1;
  EXPECT_EQ(edit("7", 100, 3, {"1", enter}), "17");
  EXPECT_EQ(tolm.outmode, 2);
  tolm.outmode = 0;
}

TEST_F(Editor, SoundsDoNotDisturbTheEditing) {
  EXPECT_EQ(edit("", 100, 5, {"4", "2", bs, enter}, 1), "4");
  EXPECT_EQ(edit("x", 100, 5, {f10}, 1), "");
}

// A snapshot taken while the editor waits for its next key, against the same
// picture drawn directly: the frame, the field's text opaque and the cursor
// XORed in colour OR 8.
struct Snapshot {
  const char* what;
  std::string initial;
  int16_t x, length;
  std::string keys;  // typed before the snapshot
  std::string field; // what the cells show then
  int cursor;        // the cursor's cell
};

std::vector<uint32_t> readpng(const std::string& path, int& w, int& h) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  std::vector<uint32_t> pixels;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return pixels;
  image.format = PNG_FORMAT_RGB;
  std::vector<uint8_t> rgb(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) return pixels;
  w = static_cast<int>(image.width);
  h = static_cast<int>(image.height);
  for (std::size_t i = 0; i + 2 < rgb.size(); i += 3)
    pixels.push_back(uint32_t(rgb[i]) << 16 | uint32_t(rgb[i + 1]) << 8 | rgb[i + 2]);
  return pixels;
}

TEST_F(Editor, FieldWhileEditing) {
  const Snapshot rows[] = {
      {"the text as loaded", "2", 100, 5, "", "2    ", 1},
      {"a long text cut to the field", "abcdefghij", 600, 10, "", "abcd", 1},
      {"insert shifts right", "abc", 100, 5, "{end}{home}X", "Xabc ", 2},
      {"insert in a full field", "abcde", 100, 5, "X", "Xabcd", 2},
      {"overwrite in the last cell", "abcde", 100, 5, "{end}Z", "abcdZ", 5},
      {"Backspace closes the gap", "abcd", 100, 5, "{right}{right}{bs}", "acd  ", 2},
      {"Delete closes the gap", "abcde", 100, 5, "{right}{del}", "acde ", 2},
      {"Delete in cell n", "abcde", 100, 5, "{end}{del}", "abcd ", 5},
      {"End after the text", "ab", 100, 5, "{end}", "ab   ", 3},
      {"Esc clears", "abc", 100, 5, "{end}{esc}", "     ", 1},
      {"the widest field", std::string(79, 'w'), 1, 100, "{end}{bs}", std::string(78, 'w') + " ", 78},
  };
  char dir[] = "/tmp/editlin_XXXXXX";
  ASSERT_NE(mkdtemp(dir), nullptr);
  const setting shots("TOLM_SHOTS", dir);
  for (const Snapshot& r : rows) {
    keyscriptset(r.keys + "{shot field}{enter}");
    std::string text = r.initial;
    const int16_t y = 100, silent = 0, colour = 15, frame = 7;
    editlin(text, r.x, y, r.length, silent, colour, frame);
    ASSERT_TRUE(restored()) << r.what;

    int w = 0, h = 0;
    const std::string path = std::string(dir) + "/field.png";
    const std::vector<uint32_t> shot = readpng(path, w, h);
    std::remove(path.c_str());
    ASSERT_EQ(w, 640) << r.what;
    ASSERT_EQ(h, 480) << r.what;

    const int16_t n = static_cast<int16_t>(r.field.size()), ye = y + 15;
    drawbox(r.x - 1, y - 1, r.x + 8 * n, ye + 1, frame);
    symbol(r.field, r.x, y, 1, colour);
    const int16_t cx = static_cast<int16_t>(r.x + 8 * (r.cursor - 1)), cursorcolour = 15 | 8;
    symbol("\xff", cx, y, 3, cursorcolour);
    framepicture expected;
    framerender(expected);
    EXPECT_TRUE(expected.pixels == shot) << r.what;
    std::memcpy(screen.pages, before, sizeof before);
    pageswritten();
  }
  rmdir(dir);
}

TEST_F(Editor, NoCellsIsAFault) {
  // Reported before anything is drawn; the report waits for a key.
  for (int16_t length : {0, -3}) {
    keyscriptset("{wait}x");
    std::string text = "abc";
    const int16_t x = 100, y = 100, silent = 0, colour = 15, frame = 7;
    try {
      editlin(text, x, y, length, silent, colour, frame);
      ADD_FAILURE() << "no fault for length " << length;
    } catch (const programended& e) {
      EXPECT_EQ(e.status, 1);
      EXPECT_EQ(e.report, "STOP");
    }
    EXPECT_EQ(text, "abc");
    scrmode(12);
    std::memcpy(screen.pages, before, sizeof before);
    pageswritten();
  }
}

}  // namespace
