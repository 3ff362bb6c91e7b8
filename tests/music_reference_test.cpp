// Music strings against a model of the macro language: seeded random strings,
// one after the other so that tempo, octave, length, articulation and mode
// carry over, each compared entry by entry with what reaches the queue, and
// in foreground with how long musplay holds the caller.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "device/sound/audio.h"
#include "device/sound/soundqueue.h"
#include "device/sound/sound.h"
#include "tests/support/queuetext.h"

namespace {

struct tone {
  int freq, units;
  bool endsnote;
};

// The player's state and the entries a string adds, kept apart from sound.cpp.
struct model {
  int tempo = 120, octave = 4, length = 4;
  char articulation = 'N';
  bool background = false;
  std::vector<tone> entries;
  int notes = 0;

  static int frequency(int oct, int semi) {
    static const int top[12] = {4186, 4435, 4699, 4978, 5274, 5588, 5920, 6272, 6645, 7040, 7459, 7902};
    const int shift = 6 - oct;
    return shift == 0 ? top[semi] : (top[semi] + (1 << (shift - 1))) >> shift;
  }
  int duration(int n, int dots) const {
    int d = 96000 / (tempo * n), add = d / 2;
    for (int i = 0; i < dots; ++i, add /= 2) d += add;
    return d;
  }
  void silence(int units) {
    entries.push_back({0, units, true});
    ++notes;
  }
  void note(int freq, int d) {
    int on = d, off = 0;
    if (articulation == 'N') on = 7 * d / 8, off = d / 8;
    if (articulation == 'S') on = 3 * d / 4, off = d / 4;
    if (on < 1) on = 1;
    entries.push_back({freq, on, off == 0});
    if (off > 0) entries.push_back({0, off, true});
    ++notes;
  }
};

std::string numbered(char letter, int n) {
  std::string s(1, letter);
  s += std::to_string(n);
  return s;
}

// One random command: its text, and what it does to the model.
std::string command(std::mt19937& rng, model& m) {
  auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  auto dots = [&](std::string& s) {
    int k = pick(0, 5) < 4 ? 0 : pick(1, 3);
    s += std::string(k, '.');
    return k;
  };
  switch (pick(0, 11)) {
    case 0: m.tempo = pick(32, 255); return numbered('T', m.tempo);
    case 1: m.octave = pick(0, 6); return numbered('O', m.octave);
    case 2: m.length = pick(1, 64); return numbered('L', m.length);
    case 3: {
      int n = pick(0, 84);
      if (n == 0) m.silence(m.duration(m.length, 0));
      else m.note(model::frequency((n - 1) / 12, (n - 1) % 12), m.duration(m.length, 0));
      return numbered('N', n);
    }
    case 4: {
      int n = pick(0, 64);
      std::string s = numbered('P', n);
      int k = dots(s);
      if (n > 0) m.silence(m.duration(n, k));
      return s;
    }
    case 5: if (m.octave > 0) --m.octave; return "<";
    case 6: if (m.octave < 6) ++m.octave; return ">";
    case 7: {
      const char* a[3] = {"ML", "MN", "MS"};
      int i = pick(0, 2);
      m.articulation = "LNS"[i];
      return a[i];
    }
    default: {
      static const char letters[] = "CDEFGAB";
      static const int semis[] = {0, 2, 4, 5, 7, 9, 11};
      int i = pick(0, 6), semi = semis[i];
      std::string s(1, letters[i]);
      int acc = pick(0, 5);
      if (acc == 1 && semi != 4 && semi != 11) s += pick(0, 1) ? "#" : "+", ++semi;
      if (acc == 2 && semi != 0 && semi != 5) s += "-", --semi;
      int n = m.length;
      if (pick(0, 2) == 0) n = pick(1, 64), s += std::to_string(n);
      int k = dots(s);
      m.note(model::frequency(m.octave, semi), m.duration(n, k));
      return s;
    }
  }
}

std::vector<tone> pending() {
  std::vector<tone> v;
  for (const soundentry& e : soundpending()) v.push_back({e.freq, int(e.units), e.endsnote});
  return v;
}

TEST(MusicModel, RandomStringsQueueWhatTheModelPlays) {
  soundhandclock(true);
  soundadvance(1e4);
  musplay("MFMNT120O4L4");
  model m;
  std::mt19937 rng(1987);
  int total = 0;
  for (int round = 0; round < 3000; ++round) {
    soundadvance(1e4);  // what earlier strings queued is over
    ASSERT_EQ(musqueue(), 0);
    std::string music;
    if (rng() % 3 == 0) music = rng() % 2 ? "MB" : "MF", m.background = music == "MB";
    m.entries.clear();
    m.notes = 0;
    for (int n = rng() % 8 + 1; n > 0 && m.entries.size() < 30; --n) music += command(rng, m);
    const double t0 = soundtime();
    musplay(music);
    const double held = (soundtime() - t0) * 400;  // in units of 2.5 ms
    SCOPED_TRACE(music);
    if (m.background) {
      EXPECT_EQ(held, 0);
      EXPECT_EQ(queuetext(pending()), queuetext(m.entries));
      EXPECT_EQ(musqueue(), m.notes);
    } else {
      // Foreground: back when at most the last entry is still to play.
      int before = 0;
      for (std::size_t i = 0; i + 1 < m.entries.size(); ++i) before += m.entries[i].units;
      EXPECT_NEAR(held, before, 1e-3);
      std::vector<tone> last(m.entries.end() - (m.entries.empty() ? 0 : 1), m.entries.end());
      EXPECT_EQ(queuetext(pending()), queuetext(last));
    }
    if (HasFailure()) break;
    total += int(m.entries.size());
  }
  EXPECT_GT(total, 5000);  // the strings did play
}

}  // namespace
