// The Russian texts written as UTF-8 in the texts' tables: the bytes they are
// turned into while compiling are exactly the CP866 bytes the library and the
// program have always stored, Latin letters included.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/texts.h"
#include "cp866today.h"
#include "lib/cp866text.h"
#include "lib/texts.h"
#include "tests/support/readfile.h"

namespace {

std::string hex(const std::string& bytes) {
  static const char digits[] = "0123456789abcdef";
  std::string h;
  for (unsigned char b : bytes) h += {digits[b >> 4], digits[b & 15]};
  return h;
}

// The same conversion the literal does, run on a text read from a file.
std::string converted(const std::string& utf8) {
  long n = cp866text::convert(utf8.data(), utf8.size(), nullptr);
  if (n < 0) return "(cannot convert)";
  std::string out(static_cast<std::size_t>(n), '\0');
  cp866text::convert(utf8.data(), utf8.size(), out.data());
  return out;
}

// The texts' tables, each the texts of the files recorded, in their order.
struct table {
  const char* file;                 // below the source folder
  std::vector<const char*> before;  // the files that held its texts
  const char* const* compiled;      // its Russian column, as compiled: every languagecount-th entry
  int rows;
};

const table tables[] = {
    {"lib/texts.cpp", {"lib/liberror.cpp", "lib/page.cpp", "lib/banner.cpp"}, &libtexts[0][0], libtextcount},
    {"app/texts.cpp", {"app/title.cpp", "app/display.cpp"}, &apptexts[0][0], apptextcount},
};

std::vector<std::string> recorded(const table& t) {
  std::vector<std::string> bytes;
  for (const char* file : t.before)
    for (const storedtexts& f : cp866today)
      if (std::string(f.file) == file) bytes.insert(bytes.end(), f.bytes.begin(), f.bytes.end());
  return bytes;
}

// The Russian text of every row of a table, converted as the compiler does and
// as the compiler did, against the bytes stored before.
TEST(Cp866Text, TablesGiveTodaysBytes) {
  static const std::string suffix = "\"_cp866";
  for (const table& t : tables) {
    const std::string text = readfile(std::string(MINSURF_SOURCE_DIR) + "/" + t.file);
    ASSERT_FALSE(text.empty()) << t.file;
    std::vector<std::string> source;
    // A row: its first "..."_cp866 is the Russian; every text is written plain.
    for (std::size_t row = text.find("\n    {\""); row != std::string::npos; row = text.find("\n    {\"", row + 1)) {
      const std::size_t open = row + 6, at = text.find(suffix, open);
      ASSERT_NE(at, std::string::npos) << t.file;
      const std::string russian = text.substr(open + 1, at - open - 1);
      source.push_back(hex(converted(russian)));
      const std::string line = text.substr(row + 1, text.find('\n', row + 1) - row - 1);
      EXPECT_EQ(line.find('\\'), std::string::npos) << t.file << ": an escape in " << line;
    }
    std::vector<std::string> compiled;
    for (int i = 0; i < t.rows; ++i) compiled.push_back(hex(t.compiled[i * runsettings::languagecount]));
    EXPECT_EQ(source, recorded(t)) << t.file;
    EXPECT_EQ(compiled, recorded(t)) << t.file;
  }
}

// The literal itself, worked out by the compiler, for the texts that keep a
// Latin p, mix in Latin words or end in a Cyrillic letter after Latin ones.
constexpr const char* minimum = "Минимум pавен "_cp866;
constexpr const char* adapter = "установленный адаптеp не CGA, EGA, VGA"_cp866;
constexpr const char* banner = "TOLM - библиотека графических подпрограмм для Q-BASICа"_cp866;
static_assert(minimum[8] == 'p' && minimum[14] == '\0');

TEST(Cp866Text, LiteralsAreTheStoredBytes) {
  EXPECT_EQ(hex(minimum), "8ca8ada8ace3ac2070a0a2a5ad20");
  EXPECT_EQ(hex(adapter),
            "e3e1e2a0adaea2aba5adadeba920a0a4a0afe2a57020ada5204347412c204547412c20564741");
  EXPECT_EQ(hex(banner),
            "544f4c4d202d20a1a8a1aba8aee2a5aaa020a3e0a0e4a8e7a5e1aaa8e520afaea4afe0aea3e0a0acac20a4abef"
            "20512d4241534943a0");
}

struct conversion {
  const char* utf8;
  const char* cp866;  // hex, or "(cannot convert)"
};

class Cp866Conversion : public ::testing::TestWithParam<conversion> {};

TEST_P(Cp866Conversion, Bytes) {
  const conversion& c = GetParam();
  const std::string got = converted(c.utf8);
  EXPECT_EQ(got == "(cannot convert)" ? got : hex(got), c.cp866) << c.utf8;
}

INSTANTIATE_TEST_SUITE_P(
    Letters, Cp866Conversion,
    ::testing::Values(conversion{"", ""},
                      conversion{"AZaz09 ~<=!", "415a617a3039207e3c3d21"},  // ASCII stays
                      conversion{"АПРЯ", "808f909f"},
                      conversion{"апря", "a0afe0ef"},  // the gap between п and р
                      conversion{"Ёё", "f0f1"},
                      conversion{"p" "р", "70e0"},  // Latin p, Cyrillic er
                      conversion{"€", "(cannot convert)"},       // not a letter of these texts
                      conversion{"é", "(cannot convert)"},
                      conversion{"\xd0", "(cannot convert)"},    // a lead byte cut off
                      conversion{"\xc1\x81", "(cannot convert)"},  // an overlong A
                      conversion{"\x80", "(cannot convert)"}));  // a stray continuation

}  // namespace
