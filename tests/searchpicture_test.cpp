// The search display draws a state by the segments that change: after every
// state the page is, pixel for pixel, the one drawing the whole lines gives
// (the previous line as trace, the new one bright). Each case runs one
// sequence of states twice, drawn piecewise and drawn whole, and compares the
// pages after every state.
#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

// The program's own search display, not the recording stand-in.
#include "app/display.cpp"  // NOLINT: its inner state is looked at below
#include "device/screen/display.h"
#include "tests/support/splitmix.h"

namespace {

struct picturecase {
  int16_t n;
  double x1, y1;
  double step;  // the size of the moves, in units of Y1
  const char* what;
};

uint64_t pagehash() {
  uint64_t h = 1469598103934665603ull;
  for (size_t i = 0; i < sizeof screen.pages[0]; i += 8) {
    uint64_t w;
    std::memcpy(&w, screen.pages[0] + i, 8);
    h = (h ^ w) * 1099511628211ull;
    h ^= h >> 29;
  }
  return h;
}

// The pages after each state of the case's sequence: one node moved (most
// states), two or three near each other, every node (as a pattern move), none,
// a node thrown far out of the window, below the axis or above the top, or
// the line or one node of some states before again, exactly (as the base
// comes again after its trials).
void started() {
  static bool done = false;
  if (done) return;
  const int16_t vga = 12, font16 = 1, quiet = 1;
  grabin(vga, "", font16, quiet);
  done = true;
}

std::vector<uint64_t> pages(const picturecase& c, bool whole) {
  started();
  N = c.n;
  M = int16_t(c.n - 1);
  X1 = c.x1;
  Y1 = c.y1;
  replayAll = 1;
  pictureReady = 0;
  std::vector<double> y(size_t(c.n) + 2);
  for (int k = 1; k <= c.n; ++k) y[k] = 1 + (Y1 - 1) * (k - 1) / M;
  generator g{uint64_t(c.n) * 7919 + uint64_t(c.x1 * 1000)};
  std::vector<uint64_t> after;
  std::vector<double> earlier = y;  // the line of a few states before
  double area = 10;
  for (int s = 0; s < 400; ++s) {
    if (s % 3 == 0) earlier = y;
    const uint64_t kind = g.next() % 20;
    const int i = 1 + int(g.next() % uint64_t(c.n));
    const double h = c.step * c.y1 * (g.unit() - 0.5);
    if (kind < 12) {
      y[i] += h;
    } else if (kind < 15) {
      for (int k = i; k <= c.n && k < i + 3; ++k) y[k] += h * (k - i + 1);
    } else if (kind < 16) {
      for (int k = 1; k <= c.n; ++k) y[k] += h * g.unit();
    } else if (kind < 17) {
      y[i] = (g.next() % 2 ? -3 : 3) * (c.y1 + 1);
    } else if (kind < 18) {
      if (g.next() % 2) y = earlier;
      else y[i] = earlier[i];
    }  // else: the same line again
    if (whole) wholenext = true;
    area = area * 0.999;
    showTrial(y, c.n, area);
    if (s % 50 == 0) showStep(c.step / (s + 1));
    after.push_back(pagehash());
  }
  return after;
}

TEST(searchpicture, piecewiseisthewholelines) {
  const picturecase cases[] = {
      {99, 1, 1, 0.05, "unit circles, moves of a few pixels"},
      {99, 1, 1, 0.002, "unit circles, moves below a pixel"},
      {99, 0.01, 3, 0.05, "a short line: many nodes in one column"},
      {99, 60, 1, 0.2, "a long line: nodes far apart"},
      {30, 2, 0.2, 0.5, "large moves, clipped at the window"},
      {10, 1, 1.5, 0.3, "few nodes"},
      {2, 1, 1, 0.3, "two nodes, with the phase plane"},
  };
  for (const picturecase& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<uint64_t> parts = pages(c, false);
    EXPECT_TRUE(piecewise);  // the picture could be drawn by its parts
    const std::vector<uint64_t> whole = pages(c, true);
    ASSERT_EQ(parts.size(), whole.size());
    for (size_t s = 0; s < whole.size(); ++s) ASSERT_EQ(parts[s], whole[s]) << "state " << s + 1;
  }
}

// States given as moves of the line before: each move is a node and a
// change in units of Y1, or a node put back exactly where the first line had it.
struct nodemove {
  int node;
  double by;  // NAN: back to the first line's ordinate
};
struct statescase {
  int16_t n;
  std::vector<std::vector<nodemove>> states;
  const char* what;
};

std::vector<uint64_t> statepages(const statescase& c, bool whole) {
  started();
  N = c.n;
  M = int16_t(c.n - 1);
  X1 = 1;
  Y1 = 1;
  replayAll = 1;
  pictureReady = 0;
  std::vector<double> first(size_t(c.n) + 2);
  for (int k = 1; k <= c.n; ++k) first[k] = 1 - 0.3 * std::sin(3.14159 * (k - 1) / M);
  std::vector<double> y = first;
  std::vector<uint64_t> after;
  double area = 10;
  showTrial(y, c.n, area);
  for (const std::vector<nodemove>& state : c.states) {
    for (const nodemove& m : state) y[m.node] = std::isnan(m.by) ? first[m.node] : y[m.node] + m.by * Y1;
    if (whole) wholenext = true;
    area = area * 0.999;
    showTrial(y, c.n, area);
    after.push_back(pagehash());
  }
  return after;
}

TEST(searchpicture, nodesbackwherethelinehadthem) {
  const double back = NAN;
  const statescase cases[] = {
      {9, {{{3, 0.1}, {4, 0.1}, {5, 0.1}}, {{4, back}}}, "three nodes moved, the middle one back alone"},
      {9, {{{2, 0.1}, {4, -0.1}, {6, 0.1}}, {{4, back}}, {{2, back}, {6, back}}}, "the outer ones back after the middle one"},
      {9, {{{5, 0.1}}, {{5, back}}, {{5, 0.1}}, {{5, back}}}, "one node out and back, twice"},
      {9, {{{3, 0.1}, {4, 0.1}, {5, 0.1}}, {{3, 0.05}}, {{4, back}}}, "the middle one back after another state"},
      {9, {{{5, 0.1}}}, "a search that ends with a node moved"},
      {9, {{{5, 0.1}}}, "the next search (a new picture) with the same move"},
  };
  for (const statescase& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<uint64_t> parts = statepages(c, false);
    const std::vector<uint64_t> whole = statepages(c, true);
    for (size_t s = 0; s < whole.size(); ++s) ASSERT_EQ(parts[s], whole[s]) << "state " << s + 1;
  }
}

// The area's line after every state is the one worked out from the value
// alone: "S =", the single's text (or the double's beyond the singles),
// padded to the widest number of the search so far. Drawing that line again
// changes nothing on the page. Sequences: the same single again, another
// double of the same single, a value beyond the singles and back, a wider
// number then narrower ones, a new search (its width 14 again) that starts
// at the last single of the search before.
TEST(searchpicture, arealineasworkedoutalone) {
  const float one = 6.2831855f;
  const double same = double(one), near = std::nextafter(double(one), 10.0), huge = 1e39;
  struct areacase {
    std::vector<std::vector<double>> searches;  // the areas of each search's states
    const char* what;
  };
  const areacase cases[] = {
      {{{same, same, same}}, "the same single three times"},
      {{{same, near, same, near}}, "doubles of one single"},
      {{{same, huge, huge * 2, same, huge}}, "beyond the singles and back"},
      {{{same, 12345678.0, 12345678.0, same, same}}, "a wider number, then narrower ones"},
      {{{same, huge, same}, {same, same}}, "a new search at the last single of the one before"},
      {{{-0.0, 0.0, -0.0}}, "both zeros"},
      {{{0.0, huge, 0.0}}, "zero, beyond the singles, zero"},
  };
  started();
  for (const areacase& c : cases) {
    SCOPED_TRACE(c.what);
    for (const std::vector<double>& search : c.searches) {
      N = 9, M = 8, X1 = 1, Y1 = 1, replayAll = 1, pictureReady = 0;
      std::vector<double> y(N + 2);
      for (int k = 1; k <= N; ++k) y[k] = 1 - 0.01 * k;
      std::size_t width = 14;
      for (std::size_t s = 0; s < search.size(); ++s) {
        const double v = search[s];
        const std::string number = std::fabs(v) <= FLT_MAX ? numtext(float(v)) : doubletext(v);
        width = std::max(width, number.size());
        const std::string expected = "S =" + number + std::string(width - number.size(), ' ');
        y[1 + s % N] += 0.001;
        showTrial(y, N, v);
        ASSERT_EQ(arealine, expected) << "state " << s + 1;
        const uint64_t drawn = pagehash();
        symbol(expected, 50, 90, textopaque, texts);
        ASSERT_EQ(pagehash(), drawn) << "state " << s + 1;
      }
    }
  }
}

}  // namespace
