// Short seeded fuzzing of the two readers of outside input: the picture-file
// converter (gi2svg) and the key-script reader. Each input is either refused
// with the reader's own fault or read into something well-formed; the
// sanitizer build runs the same rounds. MINSURF_FUZZ_SEED and
// MINSURF_FUZZ_ROUNDS give other seeds and longer runs.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "device/host/keyscript.h"
#include "tools/picturefile/picturefile.h"

namespace {

// gi2svg's work on a file's bytes: the SVG text, or the fault in fault.
std::string gi2svg(const std::string& bytes, std::string& fault) {
  // The fault is handed back through the parameter and the SVG as the result; a refused file is
  // never drawn, so its result is empty. Callers judge by fault.
  gipicture picture;
  fault = giread(bytes, picture);
  return fault.empty() ? gisvg(picture) : std::string();
}

// An unset variable and one set to nothing both give the fallback. Digits are read as decimal, and
// text that starts with no number counts as 0.
unsigned long setting(const char* name, unsigned long fallback) {
  const char* v = std::getenv(name);
  return v && *v ? std::strtoul(v, nullptr, 10) : fallback;
}

// Low byte first, as the picture file stores its words. The cast to uint16_t makes negative values
// two's complement: 479 (0x01DF) gives DF 01, and -101 (0xFF9B) gives 9B FF.
std::string word(int v) {
  return {char(uint16_t(v) & 0xFF), char(uint16_t(v) >> 8)};
}

// Valid UTF-8 throughout.
bool utf8(const std::string& s) {
  for (std::size_t i = 0; i < s.size();) {
    unsigned char b = s[i];
    // The lead byte tells how many continuation bytes follow: 0xD0 has the form 110xxxxx, so one.
    // A continuation byte in lead position, or 0xF8 and above, gives -1.
    int more = b < 0x80 ? 0 : (b & 0xE0) == 0xC0 ? 1 : (b & 0xF0) == 0xE0 ? 2 : (b & 0xF8) == 0xF0 ? 3 : -1;
    // C0 and C1 could only begin an overlong form of an ASCII character. The last test refuses a
    // sequence that runs past the end, which keeps s[i + k] below in range; for a plain byte it is
    // never true.
    if (more < 0 || (more == 1 && b < 0xC2) || i + more >= s.size() + (more == 0)) return false;
    for (int k = 1; k <= more; ++k)
      if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
    i += more + 1;
  }
  return true;
}

// Well-formed XML as far as the converter's output goes: one prolog, nested
// elements closed in order, quoted attributes, text and attribute values with
// no raw < and only the five entities after &. "" when well-formed.
std::string xmlfault(const std::string& x) {
  // Encoding comes first, so the scan below can go byte by byte: in UTF-8 no byte of a longer
  // character can be mistaken for < or &.
  if (!utf8(x)) return "not UTF-8";
  std::size_t i = 0;
  const std::string prolog = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  if (x.compare(0, prolog.size(), prolog) != 0) return "no prolog";
  i = prolog.size();
  // Names of the elements still open, innermost last. A closing tag must match the last one, which
  // is what catches <svg><g></svg></g>.
  std::vector<std::string> open;
  bool root = false;
  // Moves the position past the entity when one of the five stands there, and leaves it at the &
  // otherwise, so that the message can give the place.
  auto entity = [&](std::size_t& at) {
    for (const char* e : {"&amp;", "&lt;", "&gt;", "&quot;", "&apos;"})
      if (x.compare(at, std::char_traits<char>::length(e), e) == 0) {
        at += std::char_traits<char>::length(e);
        return true;
      }
    return false;
  };
  auto namechar = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == ':'; };
  while (i < x.size()) {
    if (x[i] == '&') {
      if (!entity(i)) return "a bare & at " + std::to_string(i);
      continue;
    }
    if (x[i] == '>') return "a bare > at " + std::to_string(i);
    if (x[i] != '<') {
      // Outside the root a newline is the one plain character let through, as the converter ends
      // its lines there too.
      if (open.empty() && x[i] != '\n') return "text outside the root at " + std::to_string(i);
      ++i;
      continue;
    }
    ++i;
    bool closing = i < x.size() && x[i] == '/';
    if (closing) ++i;
    std::size_t n = i;
    while (n < x.size() && namechar(x[n])) ++n;
    if (n == i) return "a tag without a name at " + std::to_string(i);
    std::string name = x.substr(i, n - i);
    i = n;
    if (closing) {
      if (open.empty() || open.back() != name) return "</" + name + "> closes nothing open";
      open.pop_back();
      if (i >= x.size() || x[i] != '>') return "an unended closing tag";
      ++i;
      continue;
    }
    // With nothing open, a new element is the root. The flag remembers that there was one after it
    // has been closed, so <a/><b/> is refused at the second.
    if (open.empty() && root) return "a second root";
    root = true;
    // Each turn takes one name="value" pair. The loop is left with the position on > or on the /
    // of />, which the code after it relies on to tell the two apart.
    for (;;) {
      while (i < x.size() && x[i] == ' ') ++i;
      if (i >= x.size()) return "an unended tag " + name;
      if (x[i] == '>' || x.compare(i, 2, "/>") == 0) break;
      std::size_t a = i;
      while (i < x.size() && namechar(x[i])) ++i;
      // The length test comes before the two characters are looked at, so a tag cut off after its
      // attribute's name is refused without reading past the end.
      if (i == a || i + 1 >= x.size() || x[i] != '=' || x[i + 1] != '"') return "a bad attribute in " + name;
      i += 2;
      while (i < x.size() && x[i] != '"') {
        if (x[i] == '<') return "a < in an attribute of " + name;
        if (x[i] == '&') {
          if (!entity(i)) return "a bare & in an attribute of " + name;
        } else {
          ++i;
        }
      }
      if (i >= x.size()) return "an unended attribute in " + name;
      ++i;
    }
    // An element ended by /> never goes on the stack, as no closing tag will come for it.
    if (x[i] == '>') {
      open.push_back(name);
      ++i;
    } else {
      i += 2;
    }
  }
  if (!open.empty()) return "<" + open.back() + "> never closed";
  return root ? "" : "no root";
}

// Pictures to start from: every kind of record, on each screen.
std::vector<std::string> pictureseeds() {
  // A word from 32001 up sets colour 0, 1 and so on. Columns and rows are stored plus one, and a
  // negative column moves the pen without drawing: -101, 201 goes to (100, 200), then 5001, 2001
  // draws to (5000, 2000). Two negative words and a byte are a character.
  std::string body = word(32001 + 14) + word(-101) + word(201) + word(5001) + word(2001) +
                     word(5001) + word(2001) + word(-1) + word(-1) + "A" + word(32001 + 3) +
                     word(31998 + 1) + word(23999 + 1) + word(-(50 * 8 + 1)) + word(-701) + "\x80" +
                     word(-2) + word(-3) + "<" + word(-5) + word(-5) + "&";
  // The header is the last row, low byte first, then a font byte. A zero byte needs the counted
  // constructor, since a literal "\0" would end at once. The third seed also has 32000, colour -1,
  // and the fourth is a header with no records.
  return {word(479) + "\x01" + body, word(349) + "\x02" + body,
          word(199) + std::string(1, '\0') + word(32000) + body, word(479) + std::string(1, '\0')};
}

// Words that sit at the edges of the records' ranges.
const int edgewords[] = {0, 1, -1, 2, -2, 199, 349, 479, 24000, 24001, 31999, 32000, 32001, 32016,
                         32017, 32767, -32000, -32001, -32768, -24000, -24001, 33, 32};

// Makes one to eight random changes, each to the result of those before. The string may become
// empty on the way, so the cases that need an existing byte check for that first: size() - 1 would
// wrap round to a huge number.
std::string mutate(std::string s, std::mt19937& rng) {
  // Both ends are included: pick(s.size() - 1) is an index of a byte, pick(s.size()) a place to
  // insert, the end among them.
  auto pick = [&](std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n)(rng); };
  int changes = 1 + int(pick(7));
  for (int k = 0; k < changes; ++k) {
    switch (pick(6)) {
      case 0:
        if (!s.empty()) s[pick(s.size() - 1)] = char(pick(255));
        break;
      case 1:
        if (!s.empty()) s[pick(s.size() - 1)] ^= char(1 << pick(7));
        break;
      // The place may be in the middle of a word, so the insertion can also split a record.
      case 2: s.insert(pick(s.size()), word(edgewords[pick(std::size(edgewords) - 1)])); break;
      case 3:
        if (!s.empty()) s.erase(pick(s.size() - 1), 1 + pick(3));
        break;
      // Cuts the tail off at a random length, down to nothing; it never lengthens.
      case 4: s.resize(pick(s.size())); break;
      case 5:
        if (!s.empty()) {
          std::size_t a = pick(s.size() - 1);
          s.insert(pick(s.size()), s.substr(a, 1 + pick(8)));
        }
        break;
      default: s.insert(pick(s.size()), 1, char(pick(255))); break;
    }
  }
  return s;
}

// The fuzzing below is worth only as much as its checker, so this feeds it one good text and eight
// that each break a different rule.
TEST(Fuzz, TheXmlCheckSeesFaults) {
  const std::string p = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  EXPECT_EQ(xmlfault(p + "<svg a=\"1\">\n<g><text x=\"&amp;\">&lt;\xd0\x90</text></g><rect/>\n</svg>\n"), "");
  for (const std::string& bad : {p + "<svg><g></svg></g>", p + "<svg>&</svg>", p + "<svg>a<b</svg>",
                                p + "<svg x=\"<\"/>", p + "<svg>\xc0\x80</svg>", p + "<svg>", p + "<a/><b/>",
                                std::string("<svg/>")})
    EXPECT_NE(xmlfault(bad), "") << bad;
}

TEST(Fuzz, Gi2svgRefusesOrWritesWellFormedXml) {
  std::mt19937 rng(static_cast<unsigned>(setting("MINSURF_FUZZ_SEED", 14)));
  const unsigned long rounds = setting("MINSURF_FUZZ_ROUNDS", 300000);
  const std::vector<std::string> seeds = pictureseeds();
  // The unchanged seeds must pass first; otherwise a refusal below would say nothing about the
  // mutation.
  for (const std::string& s : seeds) {
    std::string fault;
    std::string out = gi2svg(s, fault);
    ASSERT_EQ(fault, "") << "a seed is refused";
    ASSERT_EQ(xmlfault(out), "");
  }
  unsigned long accepted = 0;
  for (unsigned long n = 0; n < rounds; ++n) {
    std::string in = mutate(seeds[n % seeds.size()], rng);
    std::string fault;
    std::string out = gi2svg(in, fault);
    if (!fault.empty()) {
      ASSERT_FALSE(fault.empty());
      continue;
    }
    ++accepted;
    std::string why = xmlfault(out);
    ASSERT_EQ(why, "") << "round " << n << ", input of " << in.size() << " bytes";
  }
  // At 300000 rounds more than 6000 inputs must be read. If nearly all were refused, the drawing
  // would go untested while every round passed.
  EXPECT_GT(accepted, rounds / 50);  // the mutations still reach the drawing
}

// Pieces of scripts, right and wrong, to be strung together at random.
const char* const scriptpieces[] = {
    "a", "Z", " ", "}", "{", "{{", "{enter}", "{esc}", "{f10}", "{f11}", "{ctrl-break}", "{wait}",
    "{sleep 5}", "{sleep 999999999}", "{sleep 9999999999}", "{sleep -1}", "{byte 0}", "{byte 255}",
    "{byte 256}", "{byte 0x1}", "{byte  7 }", "{shot a}", "{shot ../x}", "{shot a/b}", "{shot ..}",
    "{shot }", "{raster r}", "{raster}", "{nope}", "{}", "{ }", "\xd0\x90", "\xd1\x91", "\xe2\x82\xac",
    "\xc0\x80", "\xc1\xbf", "\xe0\x80\x80", "\xed\xa0\x80", "\xf4\x90\x80\x80", "\xf8\x88\x80\x80\x80",
    "\x80", "\xd0", "\xe2\x82", "\xff", std::string("\0", 1).c_str(), "{shot \xd0\x90}", "{byte \xd0\x90}"};

TEST(Fuzz, KeyScriptReaderRefusesWithAPlaceOrReadsSteps) {
  std::mt19937 rng(static_cast<unsigned>(setting("MINSURF_FUZZ_SEED", 14)));
  const unsigned long rounds = setting("MINSURF_FUZZ_ROUNDS", 300000);
  auto pick = [&](std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n)(rng); };
  unsigned long accepted = 0;
  for (unsigned long n = 0; n < rounds; ++n) {
    std::string script;
    for (std::size_t k = pick(12); k > 0; --k) {
      // About one piece in ten is a raw byte, which may also fall inside a sequence begun by its
      // neighbours.
      if (pick(9) == 0) script += char(pick(255));
      else script += scriptpieces[pick(std::size(scriptpieces) - 1)];
    }
    std::vector<scriptstep> steps;
    // Just the reader's own fault counts as a refusal; an exception of another type leaves the
    // loop and fails the test.
    try {
      steps = keyscriptparse(script);
    } catch (const keyscriptfault& f) {
      // Places count from 1 and lie within the script. An empty script, drawn when pick(12) gives
      // 0, has no such place and so must be read without a fault.
      ASSERT_GE(f.place, 1u) << script;
      ASSERT_LE(f.place, script.size()) << script;
      continue;
    }
    ++accepted;
    for (const scriptstep& s : steps) {
      if (s.what == scriptstep::key) {
        // A key is one byte, or a zero byte and a second one.
        ASSERT_TRUE(s.text.size() == 1 || (s.text.size() == 2 && s.text[0] == 0)) << script;
      }
      if (s.what == scriptstep::sleep) {
        ASSERT_GE(s.ms, 0) << script;
      }
      if (s.what == scriptstep::shot || s.what == scriptstep::raster) {
        // The pieces include ../x, a/b and an empty name; none may come through as a step, since a
        // name with a slash or two dots could lead to another folder when used in a path.
        ASSERT_FALSE(s.text.empty()) << script;
        ASSERT_EQ(s.text.find('/'), std::string::npos) << script;
        ASSERT_EQ(s.text.find(".."), std::string::npos) << script;
      }
    }
  }
  EXPECT_GT(accepted, rounds / 50);
}

}  // namespace
