// The texts' tables of the library and the program: every language has every
// text, as printable CP866 (no Cyrillic letter outside Russian), and each text
// fits where it is shown, in every language: inside the screen, before the
// text, field or window that follows it.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "app/texts.h"
#include "lib/texts.h"
#include "tests/support/setting.h"

namespace {

const int languages = runsettings::languagecount;

// Where a text stands: its Russian start (pixels of 8-pixel cells, or text
// columns), whether it is placed to look centred (then each language keeps the
// Russian's middle), the first pixel or column it must leave free, and how many
// cells of a number or name may follow it.
struct place {
  const char* what;
  const char* const* texts;  // the row, one text per language
  int at;
  bool centred;
  int before;
  int following;
  int cell;  // 8 (pixels) or 1 (text columns)
};

const place places[] = {
    // The error report, 80 columns: the label is followed by an operation's name,
    // 14 cells at most (an unknown one's, in Russian).
    {"headline", libtexts[headlinetext], 28, true, 81, 0, 1},
    {"operation label", libtexts[operationlabeltext], 2, false, 81, 14, 1},
    // The menus: titles at x = 90, lines at x = 190, cells up to x = 632.
    {"mode title", libtexts[modetitletext], 90, false, 640, 0, 8},
    {"mode line 1", libtexts[modeline1text], 190, false, 640, 0, 8},
    {"mode line 2", libtexts[modeline2text], 190, false, 640, 0, 8},
    {"mode line 3", libtexts[modeline3text], 190, false, 640, 0, 8},
    {"format title", libtexts[formattitletext], 90, false, 640, 0, 8},
    {"format line 1", libtexts[formatline1text], 190, false, 640, 0, 8},
    {"format line 2", libtexts[formatline2text], 190, false, 640, 0, 8},
    {"format line 3", libtexts[formatline3text], 190, false, 640, 0, 8},
    // The banner: inside its inner frame, x = 26..613.
    {"banner title", libtexts[bannertitletext], 108, true, 614, 0, 8},
    {"banner line 2", libtexts[bannerline2text], 272, true, 614, 0, 8},
    {"banner line 3", libtexts[bannerline3text], 280, true, 614, 0, 8},
    // The title screen: the heading and its shadow one pixel to the right, the
    // number's field at x = 340, the options side by side.
    {"heading", apptexts[headingtext], 70, true, 640 - 1, 0, 8},
    {"number prompt", apptexts[numberprompttext], 32, false, 340, 0, 8},
    {"replay prompt", apptexts[replayprompttext], 100, false, 640, 0, 8},
    {"yes", apptexts[yestext], 335, false, 380, 0, 8},
    {"no", apptexts[notext], 380, false, 640, 0, 8},
    {"shape prompt", apptexts[shapeprompttext], 100, false, 640, 0, 8},
    {"disks", apptexts[diskstext], 420, false, 500, 0, 8},
    {"cone", apptexts[conetext], 500, false, 640, 0, 8},
    // The result: the curve's window starts at x = 190; the minimum is followed by
    // the widest double form (23 cells), the count by a count up to 999999.
    {"found", apptexts[foundtext], 33, false, 190, 0, 8},
    {"minimum", apptexts[minimumtext], 330, false, 640, 23, 8},
    {"count", apptexts[counttext], 44, false, 190, 7, 8},
};

int cells(const char* t) { return static_cast<int>(std::strlen(t)); }

// Printable CP866: no control codes; letters above ASCII only in Russian.
void expectprintable(const char* t, int language, const std::string& what) {
  for (const unsigned char* p = reinterpret_cast<const unsigned char*>(t); *p; ++p) {
    EXPECT_GE(*p, 0x20) << what;
    EXPECT_NE(*p, 0x7F) << what;
    if (language != runsettings::russian) {
      EXPECT_LT(*p, 0x80) << what << ": a letter other than Latin";
    }
  }
}

TEST(Texts, EveryLanguageHasEveryTextInCp866) {
  for (int l = 0; l < languages; ++l) {
    for (int t = 0; t < libtextcount; ++t) {
      const std::string what = "library text " + std::to_string(t) + ", language " + std::to_string(l);
      ASSERT_NE(libtexts[t][l], nullptr) << what;
      EXPECT_GT(cells(libtexts[t][l]), 0) << what;
      expectprintable(libtexts[t][l], l, what);
    }
    for (int t = 0; t < apptextcount; ++t) {
      const std::string what = "program text " + std::to_string(t) + ", language " + std::to_string(l);
      ASSERT_NE(apptexts[t][l], nullptr) << what;
      EXPECT_GT(cells(apptexts[t][l]), 0) << what;
      expectprintable(apptexts[t][l], l, what);
    }
  }
}

TEST(Texts, EachFitsItsPlaceInEveryLanguage) {
  for (const place& p : places) {
    const int russian = cells(p.texts[runsettings::russian]);
    for (int l = 0; l < languages; ++l) {
      const int n = cells(p.texts[l]);
      // Centred: the same middle, to the cell's half.
      const int at = p.centred ? p.at + (russian - n) * p.cell / 2 : p.at;
      EXPECT_GE(at, p.cell == 8 ? 0 : 1) << p.what << ", language " << l;
      EXPECT_LE(at + (n + p.following) * p.cell, p.before) << p.what << ", language " << l << ": " << p.texts[l];
    }
  }
}

// Every reason of the error report follows its label on row 9, with a "!".
TEST(Texts, EveryReasonFitsItsRow) {
  for (int l = 0; l < languages; ++l)
    for (int t = unsupportedmodetext; t <= badfileoptionstext; ++t)
      EXPECT_LE(2 + cells(libtexts[reasonlabeltext][l]) + cells(libtexts[t][l]) + 1, 81)
          << "reason " << t << ", language " << l << ": " << libtexts[t][l];
}

// A language's texts are what the run's language shows.
TEST(Texts, TheRunsLanguageChoosesTheColumn) {
  for (const char* lang : {"ru", "en"}) {
    const setting language("TOLM_LANG", lang);
    const int l = settings().language;
    EXPECT_STREQ(libtextof(headlinetext), libtexts[headlinetext][l]) << lang;
    EXPECT_STREQ(apptextof(headingtext), apptexts[headingtext][l]) << lang;
    EXPECT_EQ(centredx(headingtext, 70), 70 + 4 * (cells(apptexts[headingtext][0]) - cells(apptextof(headingtext))));
  }
  EXPECT_EQ(settings().language, runsettings::russian);
  EXPECT_EQ(centredx(headingtext, 70), 70);
}

}  // namespace
