// Key scripts: every token, the faults with their places, and how the keys come
// out as the program polls and waits.
#include <gtest/gtest.h>

#include "device/screen/display.h"
#include "device/system/ends.h"
#include "device/host/keyboard.h"
#include "device/host/keyscript.h"

namespace {
std::string sc(int code) { return std::string(1, '\0') + char(code); }
scriptstep key(std::string k) { return {scriptstep::key, std::move(k), 0}; }

struct tokencase {
  const char* script;
  std::vector<scriptstep> steps;
};

TEST(KeyScript, EveryTokenParses) {
  const tokencase cases[] = {
      {"aZ9 }", {key("a"), key("Z"), key("9"), key(" "), key("}")}},
      {"{enter}{esc}{bs}{tab}", {key("\r"), key("\x1b"), key("\b"), key("\t")}},
      {"{ctrl-c}{ctrl-break}", {key("\x03"), key(sc(0))}},
      {"{f1}{f9}{f10}", {key(sc(59)), key(sc(67)), key(sc(68))}},
      {"{home}{up}{pgup}{left}{right}{end}{down}{pgdn}{ins}{del}",
       {key(sc(71)), key(sc(72)), key(sc(73)), key(sc(75)), key(sc(77)), key(sc(79)), key(sc(80)),
        key(sc(81)), key(sc(82)), key(sc(83))}},
      {"{{x", {key("{"), key("x")}},
      {"{byte 0}{byte 224}{byte 255}", {key(std::string(1, '\0')), key("\xe0"), key("\xff")}},
      {"\xd0\x90\xd1\x80\xd1\x91", {key("\x80"), key("\xe0"), key("\xf1")}},  // А р ё
      {"\xc2\xa0", {key("\xff")}},  // U+00A0, the smallest code of two bytes
      {"{wait}{sleep 250}", {{scriptstep::wait, "", 0}, {scriptstep::sleep, "", 250}}},
      {"{pause} x", {{scriptstep::pause, "", 0}, key(" "), key("x")}},
      {"{shot title}{raster r1}", {{scriptstep::shot, "title", 0}, {scriptstep::raster, "r1", 0}}},
      {"", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(keyscriptparse(c.script), c.steps) << c.script;
}

struct faultcase {
  const char* script;
  std::size_t place;
  const char* words;
};

TEST(KeyScript, FaultsNameTheirPlace) {
  const faultcase cases[] = {
      {"ab{enterx}", 3, "unknown name {enterx}"},
      {"{F1}", 1, "unknown name {F1}"},
      {"\xd0\x90\xd0\x91{nope}", 3, "unknown name"},  // places count characters, not bytes
      {"abc{enter", 4, "without its }"},
      {"{wait{enter}", 1, "without its }"},
      {"{byte 256}", 1, "0 to 255"},
      {"{byte x}", 1, "0 to 255"},
      {"{byte}", 1, "0 to 255"},
      {"{sleep}", 1, "milliseconds"},
      {"x{sleep -5}", 2, "milliseconds"},
      {"{shot}", 1, "needs a name"},
      {"{raster }", 1, "needs a name"},
      {"x{shot ../escaped}", 2, "plain file name"},  // shots stay inside TOLM_SHOTS
      {"{shot /nonexistent/dir/x}", 1, "plain file name"},
      {"{raster ..}", 1, "plain file name"},
      {"ok\xe2\x82\xac", 3, "code page 866 lacks"},  // the euro sign
      {"\xff", 1, "not UTF-8"},
      // Overlong forms, surrogates and codes beyond U+10FFFF are not UTF-8.
      {"a\xc0\x80", 2, "not UTF-8"},          // NUL in two bytes
      {"\xe0\x80\x80", 1, "not UTF-8"},        // NUL in three
      {"ab\xc1\xbf", 3, "not UTF-8"},         // U+007F in two
      {"\xe0\x9f\xbf", 1, "not UTF-8"},        // U+07FF in three
      {"\xf0\x8f\xbf\xbf", 1, "not UTF-8"},    // U+FFFF in four
      {"\xd0\x90\xed\xa0\x80", 2, "not UTF-8"}, // the first surrogate, after a Cyrillic A
      {"\xed\xbf\xbf", 1, "not UTF-8"},        // the last surrogate
      {"\xf4\x90\x80\x80", 1, "not UTF-8"},    // U+110000
      {"\xed\x9f\xbf", 1, "code page 866 lacks"},  // U+D7FF, just below the surrogates
  };
  for (const auto& c : cases) {
    // The web edition's way, without exceptions: no steps, the same place.
    keyscriptflaw flaw;
    EXPECT_TRUE(keyscriptread(c.script, flaw).empty()) << c.script;
    EXPECT_EQ(flaw.place, c.place) << c.script;
    EXPECT_NE(flaw.why.find(c.words), std::string::npos) << flaw.why;
    try {
      keyscriptparse(c.script);
      ADD_FAILURE() << c.script << " was accepted";
    } catch (const keyscriptfault& f) {
      EXPECT_EQ(f.place, c.place) << c.script;
      EXPECT_NE(std::string(f.what()).find(c.words), std::string::npos) << f.what();
      EXPECT_NE(std::string(f.what()).find("character " + std::to_string(c.place)), std::string::npos)
          << f.what();
    }
  }
}

TEST(KeyScript, MalformedScriptEndsWithStatusFour) {
  try {
    keyscriptset("{bogus}");
    FAIL();
  } catch (const programended& e) {
    EXPECT_EQ(e.status, 4);
    EXPECT_NE(e.report.find("character 1"), std::string::npos);
  }
}

// Plain keys come one per poll, so the program sees type-ahead in order.
TEST(KeyScript, KeysComeOnePerPoll) {
  keyflush();
  keyscriptset("ab{left}");
  EXPECT_EQ(keypoll(), "a");
  EXPECT_EQ(keypoll(), "b");
  EXPECT_EQ(keypoll(), sc(75));
  EXPECT_EQ(keypoll(), "");
  EXPECT_TRUE(keyscriptdone());
}

// Keys after {wait} stay back while the program only computes and polls.
TEST(KeyScript, WaitHoldsKeysUntilTheProgramWaits) {
  keyflush();
  keyscriptset("{wait}x");
  for (int i = 0; i < 100; ++i) ASSERT_EQ(keypoll(), "");
  EXPECT_EQ(keywait(), "x");
}

TEST(KeyScript, SleepHoldsKeysForItsTime) {
  keyflush();
  keyscriptset("{sleep 30}y");
  EXPECT_EQ(keypoll(), "");
  EXPECT_EQ(keywait(), "y");
}

TEST(KeyScript, CtrlBreakSetsTheBreakFlag) {
  keyflush();
  breakpending();
  keyscriptset("{ctrl-break}z");
  EXPECT_EQ(keypoll(), "");
  EXPECT_TRUE(breakpending());
  EXPECT_EQ(keypoll(), "z");
}

// Headless, a wait with the script used up can never end: status 3.
TEST(KeyScript, UsedUpScriptEndsAHeadlessWait) {
  keyflush();
  keyscriptset("q");
  EXPECT_EQ(keywait(), "q");
  try {
    keywait();
    FAIL();
  } catch (const programended& e) {
    EXPECT_EQ(e.status, 3);
    EXPECT_EQ(e.report, "key script ended");
  }
}

// Keys already typed are read before the script's end counts.
TEST(KeyScript, BufferedKeysOutliveTheScript) {
  keyflush();
  keyscriptset("");
  keypush("k");
  EXPECT_EQ(keywait(), "k");
  EXPECT_THROW(keywait(), programended);
}
}  // namespace
