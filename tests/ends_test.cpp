// The ends of the program: their reports on the text screen, their exit
// statuses, and the files they close without losing a byte.
#include <gtest/gtest.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <utility>

#include "device/screen/display.h"
#include "device/system/ends.h"
#include "device/system/files.h"
#include "device/host/keyboard.h"
#include "tests/support/readfile.h"

namespace fs = std::filesystem;

namespace {

template <class F> programended ending(F f) {
  try {
    f();
  } catch (const programended& e) {
    return e;
  }
  return programended{-1, "(no end)"};
}

std::string row(int r) { return std::string(reinterpret_cast<const char*>(screen.chars[r - 1]), 80); }
std::string cells(int r, int c, int n) { return row(r).substr(c - 1, n); }

struct Ends : ::testing::Test {
  fs::path file;
  void SetUp() override {
    scrmode(0);
    keyflush();
    char tmpl[] = "/tmp/endstestXXXXXX";
    file = fs::path(mkdtemp(tmpl)) / "out.bin";
  }
  void TearDown() override {
    filecloseall();
    fs::remove_all(file.parent_path());
  }
};

TEST_F(Ends, StopWritesALineBreakAndStop) {
  txtpos(3, 5);
  txtout("abc");
  programended e = ending(progstop);
  EXPECT_EQ(e.status, 1);
  EXPECT_EQ(e.report, "STOP");
  EXPECT_EQ(cells(3, 5, 3), "abc");
  EXPECT_EQ(cells(4, 1, 5), "STOP ");
}

TEST_F(Ends, StopOnTheLastRowScrollsUp) {
  txtpos(25, 1);
  txtout("last");
  ending(progstop);
  EXPECT_EQ(cells(24, 1, 4), "last");
  EXPECT_EQ(cells(25, 1, 4), "STOP");
}

TEST_F(Ends, RunErrorShowsItsWordsFirst) {
  txtpos(10, 20);
  programended e = ending([] { runerror("Illegal function call"); });
  EXPECT_EQ(e.status, 2);
  EXPECT_EQ(e.report, "Illegal function call");
  EXPECT_EQ(cells(11, 1, 22), "Illegal function call ");
}

TEST_F(Ends, RunErrorKeepsAGraphicsPicture) {
  scrmode(12);
  pixset(5, 5, 9);
  programended e = ending([] { runerror("Overflow"); });
  EXPECT_EQ(e.status, 2);
  EXPECT_EQ(screen.mode, 12);
  EXPECT_EQ(pixget(5, 5), 9);
}

TEST_F(Ends, EveryEndClosesTheFilesWithTheirBytes) {
  struct endcase {
    const char* what;
    void (*end)();
    int status;
  } cases[] = {
      {"progend", [] { progend(); }, 0},
      {"progstop", [] { progstop(); }, 1},
      {"runerror", [] { runerror("Overflow"); }, 2},
      {"displaylost", [] { displaylost(); }, 5},
  };
  for (const endcase& c : cases) {
    fileopen(file.string(), 7);
    fileput(7, std::string("\x1a\r\n", 3));
    EXPECT_EQ(ending(c.end).status, c.status) << c.what;
    EXPECT_EQ(filefree(), 1) << c.what;
    EXPECT_EQ(readfile(file), std::string("\x1a\r\n", 3)) << c.what;
  }
}

TEST_F(Ends, BreakcheckPassesWithoutABreak) {
  keypush("a");
  breakcheck();
  EXPECT_EQ(keypoll(), "a");
}

TEST_F(Ends, CtrlBreakEmptiesTheKeysAndEndsAsProgend) {
  keypush("a");
  keypush(std::string(2, '\0'));  // Ctrl+Break
  keypush("b");
  programended e = ending(breakcheck);
  EXPECT_EQ(e.status, 0);
  EXPECT_EQ(e.report, "*Break*");
  EXPECT_EQ(keypoll(), "");
  EXPECT_EQ(cells(2, 1, 7), "*Break*");
  breakcheck();  // the break was taken
}

TEST_F(Ends, InterruptSignalsEndAsCtrlBreak) {
  for (int sig : {SIGINT, SIGTERM}) {
    std::raise(sig);
    EXPECT_TRUE(interruptpending());
    programended e = ending(breakcheck);
    EXPECT_EQ(e.status, 0) << sig;
    EXPECT_EQ(e.report, "*Break*") << sig;
    EXPECT_FALSE(interruptpending());
  }
}

// A wait for a key takes Ctrl+Break and the signals at once: no key needs to
// come first.
TEST_F(Ends, WaitingForAKeyTakesBreakAtOnce) {
  keypush(std::string(2, '\0'));
  programended e = ending([] { keywait(); });
  EXPECT_EQ(e.report, "*Break*");
  std::raise(SIGTERM);
  e = ending([] { keywait(); });
  EXPECT_EQ(e.status, 0);
  EXPECT_EQ(e.report, "*Break*");
}

// The real ends leave the process: each runs in a child.
using EndsDeathTest = Ends;

void realend(const std::string& path, void (*end)()) {
  endsthrow(false);
  fileopen(path, 1);
  fileput(1, "kept");
  end();
}

TEST_F(EndsDeathTest, ExitStatuses) {
  std::string p = file.string();
  EXPECT_EXIT(realend(p, [] { progend(); }), ::testing::ExitedWithCode(0), "");
  EXPECT_EXIT(realend(p, [] { progstop(); }), ::testing::ExitedWithCode(1), "STOP");
  EXPECT_EXIT(realend(p, [] { runerror("Path not found"); }), ::testing::ExitedWithCode(2),
              "Path not found");
  EXPECT_EXIT(realend(p, [] { keypush(std::string(2, '\0')); breakcheck(); }),
              ::testing::ExitedWithCode(0), "\\*Break\\*");
  EXPECT_EXIT(realend(p, [] { std::raise(SIGTERM); breakcheck(); }), ::testing::ExitedWithCode(0),
              "");
  EXPECT_EQ(readfile(file), "kept");
}

TEST_F(EndsDeathTest, ReportsNotOnTheScreenGoToStandardErrorAlone) {
  std::string p = file.string();
  EXPECT_EXIT(realend(p, [] { progexit(3, "key script ended"); }), ::testing::ExitedWithCode(3),
              "^key script ended\n$");
  EXPECT_EXIT(realend(p, [] { progexit(4, "cannot open a window"); }), ::testing::ExitedWithCode(4),
              "^cannot open a window\n$");
  EXPECT_EXIT(realend(p, [] { txtout("shown before"); runerror("Overflow"); }),
              ::testing::ExitedWithCode(2), "shown before\nOverflow\n$");
}

// Clean-ups registered with the ends: each once, the last registered first; the
// end of a test runs only those that ask for it.
std::string stepsrun;
void firststep() { stepsrun += "1"; }
void secondstep() { stepsrun += "2"; }

TEST(EndSteps, ATestsEndRunsOnlyTheStepsThatAskForIt) {
  atend(firststep, alsothrown);
  atend(secondstep);
  atend(firststep, alsothrown);
  stepsrun.clear();
  EXPECT_EQ(ending([] { progend(); }).status, 0);
  EXPECT_EQ(stepsrun, "1");
}

void tellfirst() { std::fputs("first registered\n", stderr); }
void tellsecond() { std::fputs("second registered\n", stderr); }

TEST(EndStepsDeathTest, EveryEndRunsTheStepsLastRegisteredFirst) {
  EXPECT_EXIT(
      {
        endsthrow(false);
        atend(tellfirst);
        atend(tellsecond);
        atend(tellfirst);
        progexit(3, "key script ended");
      },
      ::testing::ExitedWithCode(3), "^second registered\nfirst registered\nkey script ended\n$");
}

// However many services register, none is left out: twelve steps, more than
// the services of a run have ever needed, all run, the last registered first.
template <int k>
void tellstep() {
  std::fprintf(stderr, "step %d\n", k);
}

template <int... k>
void registerall(std::integer_sequence<int, k...>) {
  (atend(tellstep<k + 1>), ...);
}

TEST(EndStepsDeathTest, EveryRegisteredStepRunsHoweverManyThereAre) {
  EXPECT_EXIT(
      {
        endsthrow(false);
        registerall(std::make_integer_sequence<int, 12>());
        progexit(exitscriptended, "key script ended");
      },
      ::testing::ExitedWithCode(exitscriptended),
      "^step 12\nstep 11\nstep 10\nstep 9\nstep 8\nstep 7\nstep 6\nstep 5\nstep 4\n"
      "step 3\nstep 2\nstep 1\nkey script ended\n$");
}

// A lost display runs only the steps that can do without it; when the loss
// shows inside an end under way (its window tear-down), that end keeps its
// status and report, and the step where it showed does not run again.
void losedisplay() { displaylost(); }

TEST(EndStepsDeathTest, ALostDisplayRunsOnlyTheStepsThatCanDoWithoutIt) {
  EXPECT_EXIT(
      {
        endsthrow(false);
        atend(tellfirst, alsolost);
        atend(tellsecond);
        displaylost();
      },
      ::testing::ExitedWithCode(5), "^first registered\nthe display was lost: the window is gone\n$");
  EXPECT_EXIT(
      {
        endsthrow(false);
        atend(tellfirst, alsolost);
        atend(losedisplay, alsolost);
        progexit(3, "key script ended");
      },
      ::testing::ExitedWithCode(3),
      "^first registered\nkey script ended\nthe display was lost: the window is gone\n$");
}

TEST_F(EndsDeathTest, ALostDisplaySaysSoAndKeepsTheBytes) {
  std::string p = file.string();
  EXPECT_EXIT(realend(p, [] { txtout("shown before"); displaylost(); }), ::testing::ExitedWithCode(5),
              "^the display was lost: the window is gone\n$");
  EXPECT_EQ(readfile(file), "kept");
}

// A second signal waits for the orderly end the first began; a third is the
// forced way out, at once.
TEST_F(EndsDeathTest, ThirdInterruptLeavesAtOnceKeepingTheBytes) {
  std::string p = file.string();
  EXPECT_EXIT(realend(p, [] { std::raise(SIGINT); std::raise(SIGINT); std::raise(SIGINT); std::abort(); }),
              ::testing::ExitedWithCode(0), "");
  EXPECT_EQ(readfile(file), "kept");
}

TEST_F(EndsDeathTest, SecondInterruptWaitsForTheOrderlyEnd) {
  std::string p = file.string();
  EXPECT_EXIT(realend(p, [] { std::raise(SIGINT); std::raise(SIGTERM); breakcheck(); std::abort(); }),
              ::testing::ExitedWithCode(0), "\\*Break\\*");
  EXPECT_EQ(readfile(file), "kept");
}

// An end under way: a second signal (here from one of the clean-ups) lets it finish.
TEST_F(EndsDeathTest, ASignalDuringTheEndLetsItFinish) {
  std::string p = file.string();
  EXPECT_EXIT(realend(p,
                      [] {
                        atend([] {
                          std::raise(SIGTERM);
                          std::fputs("the end went on\n", stderr);
                        });
                        std::raise(SIGINT);
                        breakcheck();
                      }),
              ::testing::ExitedWithCode(0), "the end went on.*\\*Break\\*");
  EXPECT_EQ(readfile(file), "kept");
}

}  // namespace
