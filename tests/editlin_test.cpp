// The line editor: the field cut to the screen, every key of its table, and the
// screen under the field given back exactly on every exit.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "device/display.h"
#include "device/ends.h"
#include "device/keyboard.h"
#include "lib/tolm.h"
#include "lib/tolm_internal.h"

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

}  // namespace
