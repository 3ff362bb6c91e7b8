// The picture-file converter: a file the library wrote becomes an SVG of its
// lines, points and characters; a broken file is refused with a message.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>

#include "device/system/numtext.h"
#include "outputfixture.h"
#include "tests/support/readfile.h"

namespace {

struct run {
  int status;  // exit status, or -1 when the tool did not exit by itself
  std::string err;
};

// Runs the built tool through the shell and collects what it says on standard error. The quotes
// keep paths with spaces whole, but a path must not hold a single quote itself. The error file is
// overwritten by each run, so it is read before returning.
run gi2svg(const std::string& in, const std::string& out) {
  std::string errfile = outputscratch() + "/gi2svg.err";
  std::string cmd = std::string(MINSURF_BINARY_DIR) + "/gi2svg '" + in + "' '" + out + "' 2>'" +
                    errfile + "'";
  int s = std::system(cmd.c_str());
  // The value from system is a wait status, not the exit code, and has to be unpacked.
  return {WIFEXITED(s) ? WEXITSTATUS(s) : -1, readfile(errfile)};
}

// The search goes on one byte after each match, so overlapping matches count too.
int count(const std::string& s, const std::string& what) {
  int n = 0;
  for (std::size_t at = s.find(what); at != std::string::npos; at = s.find(what, at + 1)) ++n;
  return n;
}

TEST(Gi2svg, PictureRecordedByTheLibrary) {
  librarystate(349);
  startrecording();
  region(0, 100, 300, 50, 150, 0, 10, 0, 10, 2);   // frame: colour 1, two runs
  float xs[] = {1, 2, 3}, ys[] = {9, 5, 8};
  int16_t first = 0, last = 2;
  lineo(0, first, last, xs, ys, 12);               // two runs: each starts at its end
                                                   // nearer the pen
  psetmat(0, 5, 5, 14);                            // a point
  putcharrecord(120, -1373, 0x80);                 // "А" at pixel (120, 20)
  putcharrecord(128, -1373, '<');
  std::string in = picturepath(), out = outputscratch() + "/picture.svg";
  picturebytes();
  // An SVG left by an earlier run must not pass for this one's.
  std::remove(out.c_str());
  run r = gi2svg(in, out);
  ASSERT_EQ(r.status, 0) << r.err;
  std::string svg = readfile(out);
  EXPECT_NE(svg.find("viewBox=\"0 0 32000 24000\""), std::string::npos);
  // One path for each run: two in colour 1 for the frame, two in colour 12 for the line. The point
  // in colour 14 is a filled shape instead.
  EXPECT_EQ(count(svg, "<path stroke=\"#0000aa\""), 2);
  EXPECT_EQ(count(svg, "<path stroke=\"#ff5555\""), 2);
  EXPECT_EQ(count(svg, "fill=\"#ffff55\"/>"), 1);
  // The frame's first run: the bottom edge from (left, bottom).
  int Y = realint(150.0 * tolm.fileyscale);
  // The 640 columns span 32000 units, 50 to a pixel, so the frame's edges at 100 and 300 become
  // 5000 and 15000, and the character at 120 starts at 6000.
  EXPECT_NE(svg.find("d=\"M5000 " + std::to_string(Y) + "L15000 " + std::to_string(Y) + "\""),
            std::string::npos);
  EXPECT_NE(svg.find("<text x=\"6000\""), std::string::npos);
  // Byte 0x80 comes out as the two UTF-8 bytes of its letter, and < as an entity, or the SVG would
  // not parse.
  EXPECT_NE(svg.find(">\xd0\x90</text>"), std::string::npos);
  EXPECT_NE(svg.find(">&lt;</text>"), std::string::npos);
}

// A whole header of three bytes: 0x015D is 349, the last row, low byte first, and the third byte
// is the font code. Records therefore start at byte 3, counted from 0.
std::string header349() { return std::string("\x5d\x01\x02", 3); }
std::string word(int v) { return intbytes(int16_t(v)); }

// The name goes into file names and into the test's own name, so it must be unique and made of
// letters, digits and underscores. The bytes are a std::string because they may hold zeros.
struct brokencase {
  const char* name;
  std::string bytes;
  const char* message;
};
class Gi2svgBroken : public ::testing::TestWithParam<brokencase> {};

TEST_P(Gi2svgBroken, RefusedWithAMessage) {
  const brokencase& c = GetParam();
  std::string in = outputscratch() + "/broken-" + c.name + ".gi";
  std::string out = outputscratch() + "/broken-" + c.name + ".svg";
  // The stream is a temporary that closes at the end of the statement, so the bytes are in the
  // file before the tool starts.
  std::ofstream(in, std::ios::binary) << c.bytes;
  // Without this, a file from an earlier run would fail the check below that a refusal leaves no
  // output.
  std::remove(out.c_str());
  run r = gi2svg(in, out);
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
  EXPECT_FALSE(std::filesystem::exists(out));
}

// The places in the messages follow from the three-byte header: a draw record with its first word
// alone breaks off at byte 5, a character record with both words but no code at byte 7.
INSTANTIATE_TEST_SUITE_P(
    Files, Gi2svgBroken,
    ::testing::Values(
        brokencase{"empty", "", "truncated header"},
        brokencase{"short_header", "\x5d\x01", "truncated header"},
        brokencase{"not_a_picture", std::string("\x00\x10\x02", 3), "not a picture file"},
        brokencase{"bad_font", std::string("\x5d\x01\x07", 3), "bad font code 7"},
        brokencase{"truncated_draw", header349() + word(5), "truncated draw record at byte 5"},
        brokencase{"odd_byte", header349() + word(32002) + "\x01", "truncated record at byte 5"},
        brokencase{"truncated_character", header349() + word(-1) + word(-1),
                   "truncated character record at byte 7"},
        brokencase{"colour_beyond_15", header349() + word(32017), "beyond colour 15"},
        brokencase{"word_zero", header349() + word(0) + word(1), "word 0"},
        brokencase{"row_beyond_the_file", header349() + word(1) + word(24001), "row word 24001"},
        brokencase{"column_beyond_the_file", header349() + word(-32768) + word(1),
                   "column word -32768"},
        brokencase{"character_code", header349() + word(-1) + word(-1) + " ",
                   "character record with code 32"}),
    [](const auto& i) { return std::string(i.param.name); });

// An SVG that cannot be written is refused with the reason, and one already
// there stays as it was.
TEST(Gi2svg, AnOutputThatCannotBeWritten) {
  // A header without records is a valid picture, so the refusals below come from the output alone.
  const std::string in = outputscratch() + "/whole.gi";
  std::ofstream(in, std::ios::binary) << header349();
  run r = gi2svg(in, outputscratch() + "/no-such-folder/x.svg");
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("cannot be written: No such file or directory"), std::string::npos) << r.err;
  const std::string folder = outputscratch() + "/a-folder.svg";
  std::filesystem::create_directories(folder);
  r = gi2svg(in, folder);
  EXPECT_EQ(r.status, 1);
  EXPECT_TRUE(std::filesystem::is_directory(folder));
  // Nothing may be left inside the folder either, such as a half-written file.
  EXPECT_TRUE(std::filesystem::is_empty(folder));
}

TEST(Gi2svg, MissingFileAndUsage) {
  run r = gi2svg(outputscratch() + "/no-such.gi", outputscratch() + "/x.svg");
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("cannot be read"), std::string::npos);
  // Called without arguments the tool exits with 2, apart from the 1 it gives for a file it cannot
  // handle.
  int s = std::system((std::string(MINSURF_BINARY_DIR) + "/gi2svg 2>/dev/null").c_str());
  EXPECT_EQ(WEXITSTATUS(s), 2);
}

// Colour words count from 32001 for colour 0, so 32000 is colour -1, drawn white. Then -1, 1 moves
// to (0, 0) and 501, 1 draws to (500, 0). The header's 0xC7 is 199, the last of 200 rows.
TEST(Gi2svg, CgaColourMinusOne) {
  std::string in = outputscratch() + "/cga.gi", out = outputscratch() + "/cga.svg";
  std::ofstream(in, std::ios::binary)
      << std::string("\xc7\x00\x00", 3) + word(32000) + word(-1) + word(1) + word(501) + word(1);
  ASSERT_EQ(gi2svg(in, out).status, 0);
  EXPECT_NE(readfile(out).find("<path stroke=\"#ffffff\" d=\"M0 0L500 0\"/>"), std::string::npos);
}

}  // namespace
