// Fixtures of the output-stage tests: a library state set up without grabin,
// a picture file recorded in a scratch directory and read back as words, and
// the library error report read off the text screen.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include <stdlib.h>
#include <unistd.h>

#include "device/screen/display.h"
#include "device/system/ends.h"
#include "device/system/files.h"
#include "device/host/keyboard.h"
#include "device/host/keyscript.h"
#include "lib/tolm.h"
#include "lib/tolm_internal.h"
#include "tests/support/readfile.h"

// The state grabin leaves for an adapter of nativemaxy rows, in graphics mode
// already, with "temp.gi" in a scratch directory of this test.
//
// The directory is made by mkdtemp, so no other test process (running at the
// same time, or earlier under the same pid) shares or removes it, and it is
// kept short enough that picpath, a 40-character field, holds it whole as well
// (TMPDIR is used only when it leaves room).
inline std::string outputscratch() {
  // Made once per test program, removed when it ends.
  static const struct scratch {
    std::filesystem::path dir;
    scratch() {
      std::string base = std::filesystem::temp_directory_path().string();
      if (base.size() + std::string("/tolm-XXXXXX/temp.gi").size() > 40) base = "/tmp";
      std::string tmpl = base + "/tolm-XXXXXX";
      if (::mkdtemp(tmpl.data()) == nullptr) throw std::runtime_error("no scratch directory");
      dir = tmpl;
    }
    ~scratch() {
      std::error_code ec;
      std::filesystem::remove_all(dir, ec);
    }
  } s;
  return s.dir.string();
}

inline void librarystate(int16_t nativemaxy) {
  tolm = tolmstate{};
  tolm.screentype = nativemaxy == 199 ? 2 : nativemaxy == 349 ? 9 : 12;
  tolm.nativemaxy = tolm.maxy = nativemaxy;
  tolm.charheight = nativemaxy == 199 ? 8 : 16;
  tolm.fontcode = nativemaxy == 199 ? 0 : 2;
  std::string path = outputscratch() + "/temp.gi";
  ASSERT_LE(path.size(), 40u) << path;
  tolm.picpath = path + std::string(40 - path.size(), ' ');
  tolm.picfile = path;
  for (windowrecord& w : windows) w = windowrecord{};
  setadapter(adapter::vga);
  keyscriptset("");
  scrmode(nativemaxy == 199 ? 2 : nativemaxy == 349 ? 9 : 12);
  keyflush();
}

inline std::string picturepath() { return tolm.picfile; }

// Close the picture file and give its bytes.
inline std::string picturebytes() {
  if (tolm.picchan > 0) {
    fileclose(tolm.picchan);
    tolm.picchan = 0;
  }
  return readfile(picturepath());
}

// The records after the three-byte header, as 16-bit words.
inline std::vector<int> picturewords() {
  std::string b = picturebytes();
  std::vector<int> w;
  for (std::size_t i = 3; i + 1 < b.size(); i += 2)
    w.push_back(int16_t(uint8_t(b[i]) | (uint8_t(b[i + 1]) << 8)));
  return w;
}

// Words of the records, for building expected files.
inline std::vector<int> colourrec(int c) { return {c + 32001}; }
inline std::vector<int> moverec(int X, int Y) { return {-X - 1, Y + 1}; }
inline std::vector<int> drawrec(int X, int Y) { return {X + 1, Y + 1}; }
inline std::vector<int> records(std::initializer_list<std::vector<int>> rs) {
  std::vector<int> all;
  for (const auto& r : rs) all.insert(all.end(), r.begin(), r.end());
  return all;
}

// Start recording: page(8) on the current adapter state.
inline void startrecording(int16_t background = 0) {
  int16_t mode = 8;
  page(mode, background);
}

// The end of the program that fn runs into.
inline programended programend(const std::function<void()>& fn) {
  try {
    fn();
  } catch (const programended& e) {
    return e;
  }
  ADD_FAILURE() << "the program did not end";
  return {-1, ""};
}

// Text of the error report: the bytes of a text row from a column on, blanks
// at the end dropped.
inline std::string textrow(int row, int col) {
  std::string s(reinterpret_cast<const char*>(screen.chars[row - 1]) + col - 1, 81 - col);
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

// Reason texts of the report (CP866 with the stored Latin p).
inline std::string reasontext(int reason) {
  switch (reason) {
    case 1: return "\xed\xe2\xae\xe2 p\xa5\xa6\xa8\xac \xa2 \xa4\xa0\xad\xad\xae\xa9 \xa2\xa5p\xe1\xa8\xa8 \xad\xa5 \xaf\xae\xa4\xa4\xa5p\xa6\xa8\xa2\xa0\xa5\xe2\xe1\xef";
    case 2: return "\xad\xa5\xaa\xaepp\xa5\xaa\xe2\xad\xeb\xa9 \xad\xae\xac\xa5p \xae\xaa\xad\xa0";
    case 3: return "\xae\xaa\xad\xae \xe3\xa6\xa5 \xae\xe2\xaap\xeb\xe2\xae";
    case 7: return "\xae\xaa\xad\xae \xad\xa5 \xae\xe2\xaap\xeb\xe2\xae";
    case 8: return "\xab\xa5\xa2\xeb\xa9 \xafp\xa5\xa4\xa5\xab \xaf\xae \xae\xe1\xa8 \xa0\xa1\xe6\xa8\xe1\xe1 \xa1\xae\xab\xec\xe8\xa5 \xa8\xab\xa8 p\xa0\xa2\xa5\xad \xafp\xa0\xa2\xae\xac\xe3";
    case 9: return "\xad\xa8\xa6\xad\xa8\xa9 \xafp\xa5\xa4\xa5\xab \xaf\xae \xae\xe1\xa8 \xaep\xa4\xa8\xad\xa0\xe2 \xa1\xae\xab\xec\xe8\xa5 \xa8\xab\xa8 p\xa0\xa2\xa5\xad \xa2\xa5p\xe5\xad\xa5\xac\xe3";
    case 12: return "\xad\xa5\xaa\xaepp\xa5\xaa\xe2\xad\xeb\xa5 \xaf\xa0p\xa0\xac\xa5\xe2p\xeb \xafp\xa8 \xa7\xa0\xaf\xa8\xe1\xa8 \xa8\xad\xe4\xaep\xac\xa0\xe6\xa8\xa8 \xa2 \xe4\xa0\xa9\xab";
  }
  return "?";
}

// fn must end in the library error report of operation name and reason: the
// program stops (status 1) after a key pressed once the report is up.
inline void expectliberror(const std::function<void()>& fn, const std::string& name, int reason) {
  keyscriptset("{wait}x");  // the report drains the keyboard first, then waits
  programended e = programend(fn);
  EXPECT_EQ(e.status, 1) << e.report;
  EXPECT_EQ(screen.mode, 0);
  EXPECT_EQ(textrow(7, 28), name);
  EXPECT_EQ(textrow(9, 18), reasontext(reason) + "!");
}
