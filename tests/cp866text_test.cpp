// The Russian texts written as UTF-8 in the source: the bytes they are turned
// into while compiling are exactly the CP866 bytes the library and the program
// have always stored, Latin letters included.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cp866today.h"
#include "lib/cp866text.h"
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

// Every text of the five files, converted as the compiler does, in the order the
// file holds them, against the bytes stored before.
TEST(Cp866Text, SourceTextsGiveTodaysBytes) {
  static const std::string suffix = "\"_cp866";
  for (const storedtexts& f : cp866today) {
    const std::string text = readfile(std::string(MINSURF_SOURCE_DIR) + "/" + f.file);
    ASSERT_FALSE(text.empty()) << f.file;
    std::vector<std::string> got;
    // Each "..."_cp866: from the closing quote back to the quote that opens it.
    for (std::size_t at = text.find(suffix); at != std::string::npos; at = text.find(suffix, at + 1)) {
      std::size_t open = text.rfind('"', at - 1);
      ASSERT_NE(open, std::string::npos) << f.file;
      const std::string t = text.substr(open + 1, at - open - 1);
      EXPECT_EQ(t.find('\\'), std::string::npos) << f.file << ": an escape in " << t;
      got.push_back(hex(converted(t)));
    }
    EXPECT_EQ(got, f.bytes) << f.file;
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
