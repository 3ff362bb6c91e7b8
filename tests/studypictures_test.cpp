// The study's pictures: their picture files read back record by record, the
// SVG made of those records, the screen shot beside them.
#include <gtest/gtest.h>

#include <cmath>
#include <algorithm>
#include <map>

#include "outputfixture.h"
#include "study/pictures.h"
#include "tests/support/pngread.h"
#include "tools/picturefile/picturefile.h"
#include "tests/support/readfile.h"

namespace {

// The pen-down runs of a picture: each a colour and its points from the move.
struct run {
  int colour;
  std::vector<std::pair<int, int>> points;
};

std::vector<run> runs(const gipicture& p) {
  std::vector<run> out;
  int colour = -1;
  for (const girecord& r : p.records) {
    if (r.what == girecord::colour) colour = r.value;
    if (r.what == girecord::move) out.push_back({colour, {{r.x, r.y}}});
    if (r.what == girecord::draw && !out.empty()) out.back().points.push_back({r.x, r.y});
  }
  return out;
}

// The characters drawn on one text row, in order (blanks leave no record).
std::string row(const gipicture& p, int y) {
  std::string s;
  for (const girecord& r : p.records)
    if (r.what == girecord::character && r.y == y) s += char(r.value);
  return s;
}

// The horizontal edges of the markers of a colour: segments six pixels long
// (300 file units), as (x of the left end, y).
std::vector<std::pair<int, int>> markeredges(const std::vector<run>& rs) {
  std::vector<std::pair<int, int>> edges;
  for (const run& r : rs)
    for (std::size_t k = 1; k < r.points.size(); ++k) {
      auto [x0, y0] = r.points[k - 1];
      auto [x1, y1] = r.points[k];
      if (y0 == y1 && std::abs(x1 - x0) == 300) edges.push_back({std::min(x0, x1), y0});
    }
  std::sort(edges.begin(), edges.end());
  return edges;
}

struct StudyPictures : testing::Test {
  static void SetUpTestSuite() { picturesbegin(outputscratch()); }
  std::string base(const char* name) { return outputscratch() + "/" + name; }
  gipicture read(const std::string& b) {
    gipicture p;
    EXPECT_EQ(giread(readfile(b + ".gi"), p), "");
    return p;
  }
};

TEST_F(StudyPictures, MinimumAgainstN) {
  catenoid::rings exact = catenoid::analyse(1, 1);
  std::vector<studycase> cases;
  std::vector<caseresult> results;
  const double cone[] = {6.2, 6.05, exact.leastarea};  // N = 2, 10, 50
  const int16_t Ns[] = {2, 10, 50};
  for (int k = 0; k < 3; ++k) {
    cases.push_back({Ns[k], start::cone, 1, 1});
    results.push_back({cone[k], 100, {}, true, ""});
    cases.push_back({Ns[k], start::disks, 1, 1});
    results.push_back({exact.disks, 100, {}, true, ""});
  }
  std::string b = base("minimum");
  ASSERT_EQ(minimumpicture(b, exact, cases, results), "");
  gipicture p = read(b);
  EXPECT_EQ(p.maxy, 479);
  EXPECT_EQ(p.fontcode, 2);
  // The two areas as horizontal lines, the disks' above the least; three
  // markers of each start, the cone's last one on the least area's line.
  std::map<int, std::vector<run>> bycolour;
  for (const run& r : runs(p)) bycolour[r.colour].push_back(r);
  auto horizontal = [](const run& r) {
    return r.points.size() == 2 && r.points[0].second == r.points[1].second &&
           std::abs(r.points[0].first - r.points[1].first) > 15000;  // the window's width
  };
  int leasty = -1, disksy = -1;
  for (const run& r : bycolour[studycolour::least])
    if (horizontal(r)) leasty = r.points[0].second;
  // The disks' line in dashes on one row, together spanning most of the window.
  int dashed = 0;
  for (const run& r : bycolour[studycolour::disks]) {
    if (r.points.size() != 2 || r.points[0].second != r.points[1].second) continue;
    if (disksy < 0) disksy = r.points[0].second;
    EXPECT_EQ(r.points[0].second, disksy);
    dashed += std::abs(r.points[1].first - r.points[0].first);
  }
  EXPECT_GT(dashed, 376 * 50 / 2);
  EXPECT_LT(dashed, 376 * 50);
  ASSERT_GT(leasty, 0);
  ASSERT_GT(disksy, 0);
  EXPECT_LT(disksy, leasty);
  for (int colour : {int(studycolour::cone), int(studycolour::fromdisks)}) {
    // The minima in the upper window (rows 48..250), the gaps below (292..420).
    std::vector<std::pair<int, int>> edges, gapedges;
    for (auto e : markeredges(bycolour[colour])) (e.second < 250 * 50 ? edges : gapedges).push_back(e);
    ASSERT_EQ(edges.size(), 6u) << colour;  // two for each of the three markers
    // Gaps of zero have no logarithm: the cone's last point is left out.
    EXPECT_EQ(gapedges.size(), colour == studycolour::cone ? 4u : 6u) << colour;
    for (auto e : gapedges) EXPECT_GE(e.second, 292 * 50);
    // The rightmost marker, of N = 50, around its area's line.
    const auto& a = edges[4];
    const auto& c = edges[5];
    EXPECT_EQ(a.first, c.first);
    EXPECT_NEAR((a.second + c.second) / 2, colour == studycolour::cone ? leasty : disksy, 60)
        << colour;
  }
  EXPECT_EQ(row(p, 8 * 50), "Theminimumofthesearchagainst" "N");
  // The SVG holds a path for every run and a text for every character.
  std::string svg = readfile(b + ".svg");
  EXPECT_EQ(svg, gisvg(p));
  std::size_t paths = 0, texts = 0;
  for (std::size_t at = 0; (at = svg.find("<path ", at)) != std::string::npos; ++at) ++paths;
  for (std::size_t at = 0; (at = svg.find("<text ", at)) != std::string::npos; ++at) ++texts;
  std::size_t chars = 0;
  for (const girecord& r : p.records) chars += r.what == girecord::character;
  EXPECT_EQ(texts, chars);
  EXPECT_GE(paths, runs(p).size());
  // The shot: the screen at its own resolution, the least area's line in its colour.
  rgbpicture shot = pngload(b + ".png");
  EXPECT_EQ(shot.width, 640);
  EXPECT_EQ(shot.height, 480);
  const uint32_t lightgreen = 0x55ff55;
  int row = leasty / 50, greens = 0;
  for (int x = 0; x < shot.width && row < shot.height; ++x)
    greens += shot.pixels[std::size_t(row) * shot.width + x] == lightgreen;
  EXPECT_GT(greens, 300);
}

TEST_F(StudyPictures, BrokenLinesOverTheCatenary) {
  catenoid::rings exact = catenoid::analyse(1, 1);
  std::vector<studycase> cases{{3, start::cone, 1, 1}, {3, start::disks, 1, 1}};
  std::vector<caseresult> results{{6.07, 10, {1, 0.9, 0.85, 0.9}, true, ""},
                                  {2 * M_PI, 10, {1, 0, 0, 0}, true, ""}};
  std::string b = base("lines");
  ASSERT_EQ(linespicture(b, exact, cases, results, {3}), "");
  gipicture p = read(b);
  // The catenary in many short segments; the broken line of N = 3 from the
  // cone: the near ring, three nodes, the far ring; the first node below the
  // near ring, the last below the far one.
  std::vector<run> curve, broken;
  for (const run& r : runs(p)) {
    if (r.colour == studycolour::exact) curve.push_back(r);
    if (r.colour == studycolour::lines[0]) broken.push_back(r);
  }
  std::size_t points = 0;
  for (const run& r : curve) points += r.points.size();
  EXPECT_GE(points, 100u);
  // The line itself, apart from the markers at its nodes (squares of sides
  // 300 units, drawn as one or two runs).
  std::vector<run> line;
  for (const run& r : broken)
    if (r.points.size() >= 5 && r.points.front() != r.points.back()) line.push_back(r);
  ASSERT_EQ(line.size(), 1u);
  EXPECT_GE(broken.size(), 1u + 3u);  // and a marker at each of the three nodes
  const auto& pts = line[0].points;
  ASSERT_EQ(pts.size(), 5u);
  EXPECT_EQ(pts[0].first, pts[1].first);
  EXPECT_EQ(pts[3].first, pts[4].first);
  EXPECT_EQ(pts[0].second, pts[4].second);  // both rings of radius 1
  EXPECT_NE(pts[0].second, pts[1].second);
  EXPECT_EQ(pts[1].second, pts[3].second);  // 0.9 at both ends
  EXPECT_EQ(row(p, 8 * 50).substr(0, 8), "Thefinal");
}

// How many pixels of this colour the shot has inside the plot window (the
// legend, right of it, left out).
int inwindow(const rgbpicture& shot, uint32_t rgb, int ytop, int ybottom) {
  int n = 0;
  for (int y = ytop; y <= ybottom; ++y)
    for (int x = 65; x < 440; ++x) n += shot.pixels[std::size_t(y) * shot.width + x] == rgb;
  return n;
}

const uint32_t lightred = 0xff5555, lightcyan = 0x55ffff, yellow = 0xffff55, lightgreen = 0x55ff55,
               lightmagenta = 0xff55ff, white = 0xffffff;

// Lines that lie on one another still show, each in its own colour: the searches
// from the disks on the two-disk area, and broken lines of many nodes on the catenary.
TEST_F(StudyPictures, EveryLineShows) {
  catenoid::rings exact = catenoid::analyse(1, 1);
  std::vector<studycase> cases;
  std::vector<caseresult> results;
  const int16_t Ns[] = {2, 3, 5, 30, 99};
  for (int16_t n : Ns) {
    cases.push_back({n, start::cone, 1, 1});
    results.push_back({exact.leastarea + 0.1 / (n * n), 100, {}, true, ""});
    cases.push_back({n, start::disks, 1, 1});
    results.push_back({exact.disks, 100, {}, true, ""});
  }
  std::string b = base("coincide");
  ASSERT_EQ(minimumpicture(b, exact, cases, results), "");
  rgbpicture shot = pngload(b + ".png");
  for (uint32_t colour : {lightred, lightcyan, yellow, lightgreen})
    EXPECT_GT(inwindow(shot, colour, 49, 249), 60) << std::hex << colour;
  // N on the scale of lg N: the markers of N = 2 and 3 stand well apart.
  gipicture p = read(b);
  std::map<int, std::vector<run>> bycolour;
  for (const run& r : runs(p)) bycolour[r.colour].push_back(r);
  std::vector<std::pair<int, int>> edges;
  for (auto e : markeredges(bycolour[studycolour::cone]))
    if (e.second < 250 * 50) edges.push_back(e);
  ASSERT_GE(edges.size(), 4u);
  EXPECT_GT(edges[2].first - edges[0].first, 20 * 50);
  EXPECT_EQ(row(p, (48 + 4 + 18 * 5) * 50).substr(0, 5), "stays");

  // Broken lines of 30 and 99 nodes on the catenary, one of 5 a little off.
  std::vector<studycase> lcases;
  std::vector<caseresult> lresults;
  for (int16_t n : {int16_t(5), int16_t(30), int16_t(99)}) {
    std::vector<double> ords{1};
    for (int j = 1; j <= n; ++j) ords.push_back(exact.stable.radiusat((j - 1) / double(n - 1)));
    if (n == 5) ords[3] += 0.01;
    lcases.push_back({n, start::cone, 1, 1});
    lresults.push_back({exact.leastarea, 100, ords, true, ""});
  }
  std::string l = base("coincidelines");
  ASSERT_EQ(linespicture(l, exact, lcases, lresults, {5, 30, 99}), "");
  rgbpicture lines = pngload(l + ".png");
  const uint32_t shown[] = {yellow, lightcyan, lightmagenta, white};  // N = 5, 30, 99, the catenary
  for (uint32_t colour : shown) EXPECT_GT(inwindow(lines, colour, 49, 419), 40) << std::hex << colour;
}

// A gap of zero has no logarithm: the words say so where the gaps are drawn.
TEST_F(StudyPictures, ZeroGapIsTold) {
  catenoid::rings exact = catenoid::analyse(1.4, 1);  // the disks are the least
  std::vector<studycase> cases{{10, start::cone, 1.4, 1}, {10, start::disks, 1.4, 1}};
  std::vector<caseresult> results{{exact.disks * 1.01, 100, {}, true, ""},
                                  {exact.disks, 100, {}, true, ""}};
  std::string b = base("zerogap");
  ASSERT_EQ(minimumpicture(b, exact, cases, results), "");
  gipicture p = read(b);
  EXPECT_EQ(row(p, (292 + 48) * 50), "disks:agap0");
  EXPECT_EQ(row(p, (292 + 66) * 50), "(notdrawn)");
}

}  // namespace
