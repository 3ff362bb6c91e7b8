// The output files: bytes unchanged, DOS names mapped onto this file system,
// and the run-time report of every fault.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "device/system/ends.h"
#include "device/system/files.h"
#include "tests/support/ending.h"
#include "tests/support/readfile.h"

namespace fs = std::filesystem;

namespace {

// The DOS form of a path of this system: backslashes and a drive in front.
std::string dos(const fs::path& p) {
  // For example, /tmp/x becomes C:\tmp\x.
  std::string s = "C:" + p.string();
  for (char& c : s)
    if (c == '/') c = '\\';
  return s;
}

struct Files : ::testing::Test {
  fs::path dir;
  void SetUp() override {
    char tmpl[] = "/tmp/filestestXXXXXX";
    dir = mkdtemp(tmpl);
  }
  // Closes first, so that a file left open by a test neither holds its number into the next one
  // nor outlives its directory.
  void TearDown() override {
    filecloseall();
    fs::remove_all(dir);
  }
};

// Line ends, the DOS end-of-file byte 0x1a and all 256 values must pass without translation. The
// explicit lengths and the appended run keep zero bytes from ending a string early.
TEST_F(Files, BytesReachTheFileUnchanged) {
  std::string all;
  for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
  fileopen((dir / "all.bin").string(), 1);
  fileput(1, std::string("\r\n", 2));
  fileput(1, "\x1a");
  fileput(1, all);
  fileclose(1);
  EXPECT_EQ(readfile(dir / "all.bin"), std::string("\r\n\x1a", 3) + all);
}

// Successive puts append, and number 3 can be used while 1 and 2 are not open.
TEST_F(Files, TenSingleBytesMakeTenBytes) {
  fileopen((dir / "ten").string(), 3);
  for (int i = 0; i < 10; ++i) fileput(3, std::string(1, static_cast<char>('0' + i)));
  fileclose(3);
  EXPECT_EQ(readfile(dir / "ten"), "0123456789");
}

TEST_F(Files, OpenTruncatesAnExistingFile) {
  // The temporary stream closes at the end of this statement, so the old bytes are in the file
  // before fileopen. They are longer than the new ones, so a missing truncation would leave a
  // tail.
  std::ofstream(dir / "old") << "a long old content";
  fileopen((dir / "old").string(), 1);
  fileput(1, "new");
  fileclose(1);
  EXPECT_EQ(readfile(dir / "old"), "new");
}

TEST_F(Files, BytesAreOnDiskBeforeTheClose) {
  fileopen((dir / "early").string(), 1);
  fileput(1, "abc");
  // Read while number 1 is still open: a put may not leave its bytes waiting in a buffer.
  EXPECT_EQ(readfile(dir / "early"), "abc");
}

TEST_F(Files, FreeNumberIsTheLowestNotOpen) {
  EXPECT_EQ(filefree(), 1);
  fileopen((dir / "a").string(), 1);
  fileopen((dir / "b").string(), 2);
  EXPECT_EQ(filefree(), 3);
  fileclose(1);
  // Closing 1 leaves a gap below the open 2, and the gap is handed out before 3.
  EXPECT_EQ(filefree(), 1);
  filecloseall();
  EXPECT_EQ(filefree(), 1);
}

// A drive letter with its colon goes, backslashes turn into slashes, and trailing blanks are cut.
// Case, doubled separators and leading blanks stay, and "1:" is no drive because a digit is not a
// letter.
TEST(DosName, MapsOntoThisFileSystem) {
  struct row {
    const char* dos;
    const char* path;
  } rows[] = {
      {"C:\\TMP\\temp.gi", "/TMP/temp.gi"},
      {"c:\\WORK\\\\temp.gi", "/WORK//temp.gi"},
      {"D:temp.gi", "temp.gi"},
      {"temp.gi", "temp.gi"},
      {"sub\\temp.gi      ", "sub/temp.gi"},
      {"/tmp/x/temp.gi", "/tmp/x/temp.gi"},
      {"/tmp\\temp.gi", "/tmp/temp.gi"},
      {"  a b  ", "  a b"},
      {"1:x", "1:x"},
  };
  for (const row& r : rows) EXPECT_EQ(dosname(r.dos), r.path) << r.dos;
}

TEST_F(Files, DosPathsCreateTheFileWhereTheyName) {
  fs::create_directory(dir / "WORK");
  std::string field = dos(dir / "WORK") + "\\temp.gi";
  // Pads to 40 characters, or by five blanks if the name is already that long. A 35-character name
  // gets five blanks, which must not end up in the file's name.
  field.resize(40 > field.size() ? 40 : field.size() + 5, ' ');  // a blank-padded name field
  // The doubled separator survives the mapping as two slashes, which the file system takes as one.
  std::string doubled = dos(dir / "WORK") + "\\\\double.gi";
  fileopen(field, 1);
  fileput(1, "x");
  fileopen(doubled, 2);
  fileput(2, "y");
  filecloseall();
  EXPECT_EQ(readfile(dir / "WORK" / "temp.gi"), "x");
  EXPECT_EQ(readfile(dir / "WORK" / "double.gi"), "y");
}

TEST_F(Files, RelativeNamesAreInTheCurrentDirectory) {
  // The current directory belongs to the whole process, so it is saved here and put back before
  // the fixture removes the directory.
  fs::path here = fs::current_path();
  fs::current_path(dir);
  fs::create_directory("sub");
  // A drive without a separator after it names a file relative to the current directory.
  fileopen("C:temp.gi", 1);
  fileopen("sub\\inner.gi  ", 2);
  filecloseall();
  fs::current_path(here);
  EXPECT_TRUE(fs::exists(dir / "temp.gi"));
  EXPECT_TRUE(fs::exists(dir / "sub" / "inner.gi"));
}

// An all-blank name counts as empty once its blanks are cut, wildcards are refused, and 300
// characters exceed the 255 bytes a Linux file name may have. A missing directory gives the same
// report in either path form.
TEST_F(Files, FaultsOfOpening) {
  fs::create_directory(dir / "adir");
  struct row {
    std::string name;
    const char* report;
  } rows[] = {
      {(dir / "missing" / "temp.gi").string(), "Path not found"},
      {dos(dir / "missing") + "\\temp.gi", "Path not found"},
      {"", "Bad file name"},
      {"        ", "Bad file name"},
      {(dir / "a*b").string(), "Bad file name"},
      {(dir / "a?b").string(), "Bad file name"},
      {(dir / std::string(300, 'n')).string(), "Bad file name"},
      {(dir / "adir").string(), "Path/File access error"},
  };
  for (const row& r : rows) EXPECT_EQ(endreport([&] { fileopen(r.name, 1); }), r.report) << r.name;
  // A failed open must not keep its number.
  EXPECT_EQ(filefree(), 1);
}

// Protected places: as root only a file system that refuses writes shows them.
TEST_F(Files, FaultsOfProtection) {
  std::string protecteddir, protectedfile;
  // Root passes over permission bits, so the chmod way works only for other users.
  if (geteuid() != 0) {
    fs::create_directory(dir / "ro");
    std::ofstream(dir / "ro" / "old") << "keep";
    chmod((dir / "ro" / "old").c_str(), 0444);
    // Comes last, because nothing can be created in the directory once its write bit is gone.
    chmod((dir / "ro").c_str(), 0555);
    protecteddir = (dir / "ro").string();
    protectedfile = (dir / "ro" / "old").string();
  } else if (fs::exists("/sys/kernel/uevent_seqnum")) {
    protecteddir = "/sys/kernel";
    protectedfile = "/sys/kernel/uevent_seqnum";
  } else {
    GTEST_SKIP() << "no write-protected place to try";
  }
  // A new file in a protected directory and an existing protected file give different reports.
  EXPECT_EQ(endreport([&] { fileopen(protecteddir + "/newfile", 1); }), "Permission denied");
  EXPECT_EQ(endreport([&] { fileopen(protectedfile, 1); }), "Path/File access error");
  // Gives the write permission back, without which the fixture could not delete the file inside.
  if (geteuid() != 0) chmod((dir / "ro").c_str(), 0755);
}

TEST_F(Files, FullDiskEndsTheWrite) {
  if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  // This device opens normally and fails each write for lack of space, so the fault has to show at
  // the put.
  fileopen("/dev/full", 1);
  EXPECT_EQ(endreport([] { fileput(1, "x"); }), "Disk full");
}

// Every end of the program closes the files, so each case opens file 1 afresh.
TEST_F(Files, NumbersNotOpen) {
  struct row {
    const char* what;
    // A std::function, since the cases that open a file capture the fixture and could not be plain
    // function pointers.
    std::function<void()> call;
  } rows[] = {
      {"put 2", [] { fileput(2, "x"); }},
      {"close 2", [] { fileclose(2); }},
      {"put 0", [] { fileput(0, "x"); }},
      {"put 256", [] { fileput(256, "x"); }},
      {"open 0", [&] { fileopen((dir / "z").string(), 0); }},
      {"open 256", [&] { fileopen((dir / "z").string(), 256); }},
  };
  for (const row& r : rows) {
    fileopen((dir / "one").string(), 1);
    EXPECT_EQ(endreport(r.call), "Bad file name or number") << r.what;
    EXPECT_EQ(filefree(), 1) << "the end closed the open file";
  }
  fileopen((dir / "one").string(), 1);
  fileclose(1);
  // A number that was open and then closed is reported like one never opened.
  EXPECT_EQ(endreport([] { fileclose(1); }), "Bad file name or number");
}

TEST_F(Files, NumberAlreadyOpen) {
  fileopen((dir / "one").string(), 1);
  // The number alone decides: a different file name does not help.
  EXPECT_EQ(endreport([&] { fileopen((dir / "two").string(), 1); }), "File already open");
}

// The trailing backslash and the inner equals sign must come through, and an unset variable reads
// as an empty string. The final argument 1 lets the second setenv replace the first value.
TEST(Environment, ValueExactlyAsSet) {
  setenv("FILESTEST_TEMP", "C:\\TMP\\", 1);
  EXPECT_EQ(envget("FILESTEST_TEMP"), "C:\\TMP\\");
  setenv("FILESTEST_TEMP", "a=b", 1);
  EXPECT_EQ(envget("FILESTEST_TEMP"), "a=b");
  unsetenv("FILESTEST_TEMP");
  EXPECT_EQ(envget("FILESTEST_TEMP"), "");
}

}  // namespace
