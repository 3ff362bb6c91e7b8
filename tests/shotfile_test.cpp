// Shot files: written whole or not at all, a file that cannot be written told
// on standard error, a file already there kept when the new one fails.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>
#include <filesystem>
#include <string>

#include "device/capture/shotfile.h"
#include "tests/outputfixture.h"
#include "tests/support/readfile.h"

namespace {
namespace fs = std::filesystem;

// The names in a folder, so that no temporary file is seen left behind.
std::vector<std::string> names(const fs::path& dir) {
  std::vector<std::string> v;
  for (const auto& e : fs::directory_iterator(dir)) v.push_back(e.path().filename().string());
  std::sort(v.begin(), v.end());
  return v;
}

struct ShotFile : ::testing::Test {
  void SetUp() override {
    dir = fs::path(outputscratch()) / ::testing::UnitTest::GetInstance()->current_test_info()->name();
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  fs::path dir;
};

TEST_F(ShotFile, WrittenUnderItsNameAlone) {
  const std::string bytes(100000, 'x');
  EXPECT_EQ(shotwrite((dir / "a.png").string(), bytes), "");
  EXPECT_EQ(readfile(dir / "a.png"), bytes);
  EXPECT_EQ(shotwrite((dir / "a.png").string(), "new"), "");  // replaced
  EXPECT_EQ(readfile(dir / "a.png"), "new");
  EXPECT_EQ(names(dir), std::vector<std::string>{"a.png"});
  const std::string longest(255, 'n');  // the longest name a folder takes
  EXPECT_EQ(shotwrite((dir / longest).string(), bytes), "");
  EXPECT_EQ(readfile(dir / longest), bytes);
}

TEST_F(ShotFile, FaultsGiveTheReasonAndLeaveNothing) {
  fs::create_directories(dir / "folder");
  struct Row { fs::path path; const char* reason; };
  const Row rows[] = {
      {dir / "missing" / "a.png", "No such file or directory"},
      {dir / "folder", "Is a directory"},  // a folder in the way stays a folder
  };
  for (const Row& r : rows) EXPECT_EQ(shotwrite(r.path.string(), "bytes"), r.reason) << r.path;
  EXPECT_TRUE(fs::is_directory(dir / "folder"));
  EXPECT_TRUE(fs::is_empty(dir / "folder"));
  EXPECT_EQ(names(dir), std::vector<std::string>{"folder"});
}

// A device is written into, never renamed over.
TEST_F(ShotFile, ADeviceIsWrittenAsItIs) {
  EXPECT_EQ(shotwrite("/dev/null", "bytes"), "");
  struct stat st;
  ASSERT_EQ(stat("/dev/null", &st), 0);
  EXPECT_TRUE(S_ISCHR(st.st_mode));
  if (stat("/dev/full", &st) == 0) {
    EXPECT_EQ(shotwrite("/dev/full", "bytes"), "No space left on device");
  }
  EXPECT_TRUE(fs::is_empty(dir));
}

// A write that fails part-way (here at a file size limit, as on a disk that
// fills up) leaves the file that was there before, and no piece of the new one.
TEST_F(ShotFile, AFailedWriteKeepsTheOldFile) {
  const fs::path path = dir / "end.png";
  ASSERT_EQ(shotwrite(path.string(), "old picture"), "");
  std::signal(SIGXFSZ, SIG_IGN);
  rlimit was;
  getrlimit(RLIMIT_FSIZE, &was);
  rlimit small = was;
  small.rlim_cur = 4096;
  setrlimit(RLIMIT_FSIZE, &small);
  testing::internal::CaptureStderr();
  const bool saved = shotsave(path.string(), std::string(10000, 'n'));
  const std::string said = testing::internal::GetCapturedStderr();
  setrlimit(RLIMIT_FSIZE, &was);
  EXPECT_FALSE(saved);
  EXPECT_EQ(said, "shot " + path.string() + " not written: File too large\n");
  EXPECT_EQ(readfile(path), "old picture");
  EXPECT_EQ(names(dir), std::vector<std::string>{"end.png"});
}

}  // namespace
