// The music macro language and the queue, on a clock the tests move: waits of
// musplay and beep advance it instead of sleeping, so durations are exact.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "device/sound/audio.h"
#include "device/sound/soundqueue.h"
#include "device/system/ends.h"
#include "device/sound/sound.h"
#include "tests/support/ending.h"
#include "tests/support/queuetext.h"

namespace {

struct Sound : ::testing::Test {
  void SetUp() override {
    soundhandclock(true);
    soundadvance(1e4);  // everything earlier has played
    ASSERT_EQ(musqueue(), 0);
    musplay("MFMNT120O4L4");  // the start state of a run
  }
  // Play in background and return what was queued.
  static std::vector<soundentry> queued(const std::string& music) {
    musplay("MB" + music);
    return soundpending();
  }
};

struct entry {
  int freq, units;
  bool endsnote;
};
bool operator==(const soundentry& a, const entry& b) {
  return a.freq == b.freq && int(a.units) == b.units && a.endsnote == b.endsnote;
}
void expectentries(const std::vector<soundentry>& got, const std::vector<entry>& want,
                   const std::string& what) {
  bool same = got.size() == want.size();
  for (std::size_t i = 0; same && i < got.size(); ++i) same = got[i] == want[i];
  EXPECT_TRUE(same) << what << ": got " << queuetext(got);
}

TEST_F(Sound, QuarterNoteAtTempo120HoldsForegroundHalfASecond) {
  double t0 = soundtime();
  musplay("T120L4C");
  // Returns as the note's last eighth, its silence, begins.
  EXPECT_NEAR(soundtime() - t0, 0.4375, 1e-9);
  EXPECT_EQ(musqueue(), 1);
  soundadvance(0.0625);
  EXPECT_EQ(musqueue(), 0);
}

TEST_F(Sound, ForegroundReturnsWhenOnlyTheLastEntryIsLeft) {
  double t0 = soundtime();
  musplay("MLL8CDE");  // legato: three tone entries of 100 units
  EXPECT_NEAR(soundtime() - t0, 0.5, 1e-9);
  EXPECT_EQ(musqueue(), 1);
}

TEST_F(Sound, EntriesOfNotesAndPauses) {
  struct row {
    const char* music;
    std::vector<entry> entries;
  } rows[] = {
      {"C", {{1047, 175, false}, {0, 25, true}}},          // normal: 7/8 sounds
      {"MLO2A", {{440, 200, true}}},                       // legato: the whole
      {"MSL8C", {{1047, 75, false}, {0, 25, true}}},       // staccato: 3/4
      {"MLL8C.", {{1047, 150, true}}},                     // one dot: 1.5 eighths
      {"MLL8C..", {{1047, 175, true}}},                    // two dots: 1.75 eighths
      {"MLL2C8..", {{1047, 175, true}}},                   // the note's own length
      {"MLL8N0", {{0, 100, true}}},                        // N0: pause of the default length
      {"MLL8N0.", {{0, 150, true}}},
      {"P0", {}},                                          // P0: nothing
      {"P4.", {{0, 300, true}}},
      {"MSP8", {{0, 100, true}}},                          // a pause is all silence
      {"MLO0<C", {{65, 200, true}}},                       // "<" at octave 0
      {"MLO6>B", {{7902, 200, true}}},                     // ">" at octave 6
      {"MLO3<<>C", {{262, 200, true}}},
      {"MLC#C+D-", {{1109, 200, true}, {1109, 200, true}, {1109, 200, true}}},
      {"MLA-G#", {{1661, 200, true}, {1661, 200, true}}},    // A flat is G sharp
      {"MLB-E-", {{1865, 200, true}, {1245, 200, true}}},
      {"MLN1N84", {{65, 200, true}, {7902, 200, true}}},
      {"MLO4N34C", {{440, 200, true}, {1047, 200, true}}}, // N leaves the octave
      {"T255L64C", {{1047, 4, true}}},                     // D = 5: no silence left
      {"T255L64MSC", {{1047, 3, false}, {0, 1, true}}},
      {"T32L1MLC", {{1047, 3000, true}}},
      {"mlo2a", {{440, 200, true}}},                       // lower case, blanks
      {"ML O2 A4 ", {{440, 200, true}}},
  };
  for (const row& r : rows) {
    SetUp();
    expectentries(queued(r.music), r.entries, r.music);
  }
}

TEST_F(Sound, FrequencyTable) {
  // Octave 6 divided by 2^(6-k), halves up.
  EXPECT_EQ(notefrequency(2, 9), 440);
  EXPECT_EQ(notefrequency(4, 0), 1047);   // 4186 / 4 = 1046.5
  EXPECT_EQ(notefrequency(6, 11), 7902);
  EXPECT_EQ(notefrequency(0, 0), 65);     // 4186 / 64 = 65.4
  EXPECT_EQ(notefrequency(5, 1), 2218);   // 4435 / 2 = 2217.5
  EXPECT_EQ(notefrequency(1, 6), 185);    // 5920 / 32
}

TEST_F(Sound, TenBackgroundNotesAreCountedAsTheyFinish) {
  double t0 = soundtime();
  musplay("MBCDEFGABCDE");
  EXPECT_EQ(soundtime(), t0);
  EXPECT_EQ(musqueue(), 10);
  soundadvance(0.5);
  EXPECT_EQ(musqueue(), 9);
  soundadvance(0.4375);  // the next note's tone is over, its silence is not
  EXPECT_EQ(musqueue(), 9);
  soundadvance(0.0625);
  EXPECT_EQ(musqueue(), 8);
  soundadvance(4.0);
  EXPECT_EQ(musqueue(), 0);
}

TEST_F(Sound, FullQueueMakesMusplayWait) {
  double t0 = soundtime();
  musplay("MBML" + std::string(70, 'C'));  // one entry a note
  int room = static_cast<int>(soundpending().size());
  EXPECT_GE(room, 38);
  EXPECT_NEAR(soundtime() - t0, 0.5 * (70 - room), 1e-9);
  EXPECT_EQ(musqueue(), room);
}

TEST_F(Sound, StateCarriesFromStringToString) {
  musplay("T255MBMLL64");
  expectentries(queued("N78"), {{5588, 5, true}}, "editor click");  // F of octave 6
  musplay("MBL64N41N38N36N34T120");
  soundadvance(10);
  musplay("T90O3MBL16GGGGGAL8BB<E>C<B>");
  EXPECT_EQ(musqueue(), 11);
  soundadvance(10);
  // The second melody starts in octave 3, where the first one ended.
  std::vector<soundentry> second = queued("L16BBBBBAL8BB<L16DGBGD>P20");
  ASSERT_FALSE(second.empty());
  EXPECT_EQ(second[0].freq, 988);
  EXPECT_EQ(second[0].units, 66u);  // 96000 div (90*16), legato still
  EXPECT_EQ(musqueue(), 14);
  musplay("T120");
  // The library's clicks of the menus.
  soundadvance(10);
  expectentries(queued("L64N55"), {{1480, 12, true}}, "menu click");
  expectentries(queued("N55"), {{1480, 12, true}, {1480, 12, true}}, "format click");
}

TEST_F(Sound, BeepIsAShortToneNotCountedAsANote) {
  double t0 = soundtime();
  beep();
  EXPECT_NEAR(soundtime() - t0, beepunits / 400.0, 1e-9);
  EXPECT_EQ(musqueue(), 0);
  EXPECT_TRUE(soundpending().empty());
}

TEST_F(Sound, BeepSoundsAfterQueuedMusic) {
  musplay("MBL4C");
  double t0 = soundtime();
  beep();
  EXPECT_NEAR(soundtime() - t0, 0.5 + beepunits / 400.0, 1e-9);
}

TEST_F(Sound, FaultsAreIllegalFunctionCalls) {
  const char* bad[] = {"X", "T", "T31", "T256", "O7", "O", "L0", "L65", "N85", "N", "P65", "P",
                       "B#", "E+", "C-", "F-", "M", "MX", "C0", "C65", "H", "!"};
  for (const char* music : bad) EXPECT_EQ(endreport([&] { musplay(music); }), "Illegal function call") << music;
}

}  // namespace
