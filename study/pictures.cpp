// The study's pictures (see pictures.h).
#include "study/pictures.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>

#include "device/screen/cp866.h"
#include "device/system/ends.h"
#include "device/screen/frame.h"
#include "lib/tolm.h"
#include "study/exactmath.h"
#include "study/output.h"
#include "tools/picturefile/picturefile.h"

namespace {

std::string picturedir;  // where the library writes "temp.gi"

// The plot window, pixels of the 640x480 screen; the window drawn in.
const int16_t left = 64, right = 440, top = 48, bottom = 420;
int16_t drawnwindow = 0;
int16_t plottop = top, plotbottom = bottom;
const int16_t legendx = 452;  // the legend stands right of the window

struct window {
  float xmin, xmax, ymin, ymax;
};
window shown;

std::string fivedigits(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.5g", v);
  return buf;
}

void beginpicture() {
  int16_t mode = modefile;
  page(mode, black);
}

// Window which on rows wtop..wbottom of the plot's columns.
void setplotwindow(window w, int16_t options, int16_t which = 0, int16_t wtop = top,
          int16_t wbottom = bottom) {
  drawnwindow = which;
  plottop = wtop;
  plotbottom = wbottom;
  region(drawnwindow, left, right, wtop, wbottom, w.xmin, w.xmax, w.ymin, w.ymax, options);
  shown = w;
}

void drawaxes(const char* xtitle, const char* ytitle) {
  const float zero = 0;
  const int16_t automatic = 0;
  float ya = std::max(shown.ymin, std::min(shown.ymax, zero));
  float xa = std::max(shown.xmin, std::min(shown.xmax, zero));
  abcissa(drawnwindow, ya, zero, automatic, xtitle, studycolour::frame);
  ordinata(drawnwindow, xa, zero, automatic, ytitle, studycolour::frame);
}

void plotline(double x1, double y1, double x2, double y2, int16_t colour) {
  ln(drawnwindow, float(x1), float(y1), float(x2), float(y2), colour);
}

void plotpolyline(const std::vector<double>& xs, const std::vector<double>& ys, int16_t colour) {
  if (xs.size() < 2) return;
  std::vector<float> fx(xs.begin(), xs.end()), fy(ys.begin(), ys.end());
  int16_t first = 0, last = static_cast<int16_t>(xs.size() - 1);
  lineo(drawnwindow, first, last, fx.data(), fy.data(), colour);
}

// A horizontal line of dashes, twelve pixels drawn and six left, so that what
// lies under it still shows through the gaps.
void plotdashes(double x1, double x2, double y, int16_t colour) {
  double unit = (double(shown.xmax) - shown.xmin) / (right - left);
  for (double x = x1; x < x2; x += 18 * unit) plotline(x, y, std::min(x + 12 * unit, x2), y, colour);
}

// A small square around a point, three pixels either side.
void plotmarker(double x, double y, int16_t colour) {
  double dx = 3.0 * (double(shown.xmax) - shown.xmin) / (right - left);
  double dy = 3.0 * (double(shown.ymax) - shown.ymin) / (plotbottom - plottop);
  plotpolyline({x - dx, x + dx, x + dx, x - dx, x - dx}, {y - dy, y - dy, y + dy, y + dy, y - dy},
           colour);
}

void plottext(const std::string& t, int16_t x, int16_t y, int16_t colour) {
  symbol(t, x, y, textor, colour);
}

// A legend entry: its words in the colour of what they name, row k of the
// column right of the window (22 characters).
void legend(int k, const std::string& words, int16_t colour) {
  plottext(words, legendx, static_cast<int16_t>(top + 4 + 18 * k), colour);
}
// The same at pixel row y.
void legendat(int16_t y, const std::string& words, int16_t colour) {
  plottext(words, legendx, y, colour);
}

// The largest magnitude drawn: the windows hold world coordinates as singles.
const double drawable = 1e30;

bool drawablevalue(double v) { return std::fabs(v) <= drawable; }

window paddedwindow(double xmin, double xmax, double ymin, double ymax) {
  // A span the singles of the window can still tell apart.
  double dy = std::max({ymax - ymin, 1e-5 * std::max(std::fabs(ymin), std::fabs(ymax)), 1e-30});
  return {float(xmin), float(xmax), float(ymin - 0.08 * dy), float(ymax + 0.25 * dy)};
}

std::string readbytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), {});
}

// The screen as PNG, the picture file closed and turned into SVG, all three saved.
std::string finishpicture(const std::string& base) {
  std::string fault;
  framepicture f;
  framerender(f);
  bool ok = writepng(base + ".png", f.width, f.height, f.pixels.data(), fault);
  int16_t mode = modescreen;
  page(mode, black);  // closes the picture file
  if (!ok) return fault;
  std::string bytes = readbytes(picturedir + "/temp.gi");
  gipicture picture;
  std::string bad = giread(bytes, picture);
  if (!bad.empty()) return base + ".gi: the library's picture file: " + bad;
  if (!writewhole(base + ".gi", bytes, fault)) return fault;
  if (!writewhole(base + ".svg", gisvg(picture), fault)) return fault;
  return "";
}

// A picture drawn by draw (which returns its fault or ""); an end of the
// library or of a run-time error on the way is its fault, the picture file then
// closed and nothing of it written.
template <class F>
std::string guardedpicture(const std::string& base, F draw) {
  endsthrow(true);
  std::string fault;
  try {
    fault = draw();
  } catch (const programended& e) {
    fault = base + ": not drawn: " +
            (e.report.empty() ? "the library ended" : cp866utf8(e.report, false));
    try {
      int16_t mode = modescreen;
      page(mode, black);
    } catch (const programended&) {
    }
  }
  endsthrow(false);
  return fault;
}

std::string beyondwindows(const std::string& base) {
  return base + ": not drawn: values beyond the range of the picture's windows (1E+30)";
}

std::string ringsline(double X1, double Y1) {
  return "rings: radius 1 at x = 0, radius " + fivedigits(Y1) + " at x = " + fivedigits(X1);
}

// Below the minima: lg of the relative gap against lg N, where the gap is not
// zero; a straight line of slope -2 is a gap falling as 1 / N^2.
const int16_t uppermost = 250, lowertop = 292;
// Both windows have N on the scale of lg N, so that small N stand apart.
const double lgNleft = 0, lgNright = 2.1;

void gapwindow(const catenoid::rings& exact, const std::vector<studycase>& cases,
               const std::vector<caseresult>& results) {
  const start starts[2] = {start::cone, start::disks};
  std::vector<double> xs[2], ys[2];
  double lo = 0, hi = -1;
  bool undrawn[2] = {false, false};  // a gap of 0 (or below) has no logarithm
  for (int s = 0; s < 2; ++s) {
    std::vector<std::pair<double, double>> pts;
    for (std::size_t i = 0; i < cases.size(); ++i) {
      if (cases[i].from != starts[s] || !results[i].ok) continue;
      double gap = (results[i].minimum - exact.leastarea) / exact.leastarea;
      if (gap > 0 && std::isfinite(gap))
        pts.push_back({exactmath::log10(double(cases[i].N)), exactmath::log10(gap)});
      else
        undrawn[s] = true;
    }
    std::sort(pts.begin(), pts.end());
    for (auto [x, y] : pts) {
      xs[s].push_back(x);
      ys[s].push_back(y);
      if (hi < lo) lo = hi = y;
      lo = std::min(lo, y);
      hi = std::max(hi, y);
    }
  }
  legendat(lowertop + 4, "lg relative gap", studycolour::frame);
  legendat(lowertop + 22, hi < lo ? "(none to draw)" : "against lg N", studycolour::frame);
  int16_t wordsat = lowertop + 48;
  for (int s = 0; s < 2; ++s) {
    if (!undrawn[s]) continue;
    int16_t colour = starts[s] == start::cone ? studycolour::cone : studycolour::fromdisks;
    legendat(wordsat, starts[s] == start::cone ? "cone: a gap 0" : "disks: a gap 0", colour);
    legendat(static_cast<int16_t>(wordsat + 18), " (not drawn)", colour);
    wordsat = static_cast<int16_t>(wordsat + 40);
  }
  if (hi < lo) return;  // every gap zero: only the words
  window w = paddedwindow(lgNleft, lgNright, lo, hi);
  w.ymax = float(hi + 0.1 * (hi - lo) + 0.1);
  w.ymin = float(lo - 0.1 * (hi - lo) - 0.1);
  setplotwindow(w, regionframe, 1, lowertop, bottom);
  const float zero = 0;
  const int16_t automatic = 0;
  abcissa(drawnwindow, w.ymin, zero, automatic, "lg N", studycolour::frame);
  ordinata(drawnwindow, zero, zero, automatic, "lg gap", studycolour::frame);
  for (int s = 0; s < 2; ++s) {
    int16_t colour = starts[s] == start::cone ? studycolour::cone : studycolour::fromdisks;
    plotpolyline(xs[s], ys[s], colour);
    for (std::size_t k = 0; k < xs[s].size(); ++k) plotmarker(xs[s][k], ys[s][k], colour);
  }
}

// N on the scale of lg N, as the gaps below have it, so that small N stand
// apart; the axis carries the cases' own N as its labels, each where it fits.
void Naxis(const std::vector<studycase>& cases, double ya) {
  const float beyond = 100;  // a step past the range: the axis alone, no ticks of its own
  abcissa(drawnwindow, float(ya), beyond, 0, "", studycolour::frame);
  std::vector<int> Ns;
  for (const studycase& c : cases) Ns.push_back(c.N);
  std::sort(Ns.begin(), Ns.end());
  Ns.erase(std::unique(Ns.begin(), Ns.end()), Ns.end());
  int16_t freefrom = left;
  double tick = 4.0 * (double(shown.ymax) - shown.ymin) / (plotbottom - plottop);
  for (int n : Ns) {
    double x = exactmath::log10(double(n));
    plotline(x, ya, x, ya + tick, studycolour::frame);
    int16_t px, py;
    matpic(drawnwindow, float(x), float(ya), px, py);
    std::string label = std::to_string(n);
    int16_t at = static_cast<int16_t>(px - 4 * int(label.size()));
    if (at < freefrom) continue;  // too close to the label before it
    plottext(label, at, static_cast<int16_t>(plotbottom + 4), studycolour::frame);
    freefrom = static_cast<int16_t>(at + 8 * int(label.size()) + 6);
  }
  plottext("N", right + 4, static_cast<int16_t>(plotbottom + 4), studycolour::frame);
}

// Whether every search from this start ended exactly on this value.
bool allat(const std::vector<studycase>& cases, const std::vector<caseresult>& results, start s,
           double value) {
  bool any = false;
  for (std::size_t i = 0; i < cases.size(); ++i) {
    if (cases[i].from != s || !results[i].ok) continue;
    if (results[i].minimum != value) return false;
    any = true;
  }
  return any;
}

std::string drawminimum(const std::string& base, const catenoid::rings& exact,
                        const std::vector<studycase>& cases,
                        const std::vector<caseresult>& results) {
  double lo = std::min(exact.leastarea, exact.disks), hi = std::max(exact.leastarea, exact.disks);
  for (std::size_t i = 0; i < cases.size(); ++i) {
    if (!results[i].ok) continue;
    lo = std::min(lo, results[i].minimum);
    hi = std::max(hi, results[i].minimum);
  }
  if (!drawablevalue(lo) || !drawablevalue(hi)) return beyondwindows(base);
  beginpicture();
  window w = paddedwindow(lgNleft, lgNright, lo, hi);
  setplotwindow(w, regionframe, 0, top, uppermost);
  ordinata(drawnwindow, float(lgNleft), 0, 0, "S", studycolour::frame);
  Naxis(cases, w.ymin);
  plotline(lgNleft, exact.leastarea, lgNright, exact.leastarea, studycolour::least);
  const start starts[2] = {start::cone, start::disks};
  for (start s : starts) {
    std::vector<std::pair<double, double>> pts;
    for (std::size_t i = 0; i < cases.size(); ++i)
      if (cases[i].from == s && results[i].ok)
        pts.push_back({exactmath::log10(double(cases[i].N)), results[i].minimum});
    std::sort(pts.begin(), pts.end());
    std::vector<double> xs, ys;
    for (auto [x, y] : pts) {
      xs.push_back(x);
      ys.push_back(y);
    }
    int16_t colour = s == start::cone ? studycolour::cone : studycolour::fromdisks;
    plotpolyline(xs, ys, colour);
    for (std::size_t k = 0; k < xs.size(); ++k) plotmarker(xs[k], ys[k], colour);
  }
  // Dashed over the searches: where they stay at the disks, both show.
  plotdashes(lgNleft, lgNright, exact.disks, studycolour::disks);
  gapwindow(exact, cases, results);
  plottext("The minimum of the search against N", left, 8, studycolour::exact);
  plottext(ringsline(exact.X1, exact.Y1), left, 26, studycolour::frame);
  int row = 0;
  legend(row++, "least area", studycolour::least);
  legend(row++, fivedigits(exact.leastarea) + (exact.winner == catenoid::least::stable ? ", catenoid" : ", disks"),
         studycolour::least);
  legend(row++, "two disks " + fivedigits(exact.disks) + " - -", studycolour::disks);
  legend(row++, "search from the cone", studycolour::cone);
  legend(row++, "search from the disks", studycolour::fromdisks);
  if (allat(cases, results, start::disks, exact.disks))
    legend(row++, " stays on the disks", studycolour::fromdisks);
  return finishpicture(base);
}

std::string drawlines(const std::string& base, const catenoid::rings& exact,
                      const std::vector<studycase>& cases,
                      const std::vector<caseresult>& results,
                      const std::vector<int16_t>& shownN) {
  const double X1 = exact.X1, Y1 = exact.Y1;
  // Which case shows each N: the cone's when it ran, else the disks'.
  std::vector<std::size_t> chosen;
  for (int16_t n : shownN) {
    std::size_t pick = cases.size();
    for (std::size_t i = 0; i < cases.size(); ++i)
      if (cases[i].N == n && results[i].ok && (pick == cases.size() || cases[i].from == start::cone))
        pick = i;
    if (pick < cases.size()) chosen.push_back(pick);
  }
  double ytop = std::max(1.0, Y1);
  for (std::size_t i : chosen)
    for (double y : results[i].ordinates) ytop = std::max(ytop, y);
  if (!drawablevalue(X1) || !drawablevalue(ytop)) return beyondwindows(base);
  beginpicture();
  setplotwindow({-0.03f, float(X1 + 0.03), -0.05f, float(ytop * 1.1)}, regionframe | regionequal);
  drawaxes("X", "Y");
  // The exact curve: the catenary when a catenoid exists, and the path of the
  // two disks (down the first ring, along the axis, up the second). Drawn
  // whole beneath the broken lines and again in dashes over them, so that it
  // shows where they lie on it.
  const int samples = 200, dash = 5;
  auto drawexact = [&](bool dashed) {
    if (exact.exists) {
      std::vector<double> xs, ys;
      int16_t colour = exact.winner == catenoid::least::stable ? studycolour::exact : studycolour::unstable;
      for (int k = 0; k <= samples; ++k) {
        double x = X1 * k / samples;
        xs.push_back(x);
        ys.push_back(exact.stable.radiusat(x));
        if (dashed && (k % (2 * dash) == dash || k == samples)) {
          plotpolyline(xs, ys, colour);
          xs.clear();
          ys.clear();
        }
        if (dashed && k % (2 * dash) >= dash) {
          xs.clear();
          ys.clear();
        }
      }
      if (!dashed) plotpolyline(xs, ys, colour);
    }
    if (exact.winner == catenoid::least::disks)
      plotpolyline({0, 0, X1, X1}, {1, 0, 0, Y1}, studycolour::exact);
  };
  drawexact(false);
  int row = 0;
  if (exact.winner == catenoid::least::stable) {
    legend(row++, "exact: the catenoid", studycolour::exact);
  } else {
    legend(row++, "exact: the two disks", studycolour::exact);
    if (exact.exists) legend(row++, "the stable catenoid", studycolour::unstable);
  }
  // The nodes as the program draws them: the near ring, N free ordinates at
  // equally spaced abscissas from 0 to X1, the far ring.
  auto nodes = [&](std::size_t k, std::vector<double>& xs, std::vector<double>& ys) {
    const studycase& c = cases[chosen[k]];
    xs = {0};
    ys = {1};
    for (int j = 1; j <= c.N; ++j) {
      xs.push_back((j - 1) * X1 / (c.N - 1));
      ys.push_back(results[chosen[k]].ordinates[j]);
    }
    xs.push_back(X1);
    ys.push_back(Y1);
  };
  // Lines of many nodes lie almost on one another: the finer ones are drawn
  // first, so the coarser stay on top, and every line shows its own markers,
  // at least markergap pixels apart and shifted line by line.
  const double markergap = 28, pixelsperx = (right - left) / (double(shown.xmax) - shown.xmin);
  std::vector<std::size_t> order(chosen.size());
  for (std::size_t k = 0; k < order.size(); ++k) order[k] = k;
  std::stable_sort(order.begin(), order.end(),
                   [&](std::size_t a, std::size_t b) { return cases[chosen[a]].N > cases[chosen[b]].N; });
  std::vector<double> xs, ys;
  for (std::size_t k : order) {
    nodes(k, xs, ys);
    plotpolyline(xs, ys, studycolour::lines[k % 5]);
  }
  for (std::size_t k : order) {
    nodes(k, xs, ys);
    int N = cases[chosen[k]].N;
    double spacing = N > 1 ? X1 / (N - 1) * pixelsperx : markergap;
    int every = std::max(1, int(std::ceil(markergap / std::max(spacing, 1e-9))));
    int shift = every > 1 ? int(k * 7 / std::max(spacing, 1e-9)) % every : 0;
    for (int j = 1; j <= N; ++j)
      if ((j - 1 + shift) % every == 0) plotmarker(xs[j], ys[j], studycolour::lines[k % 5]);
  }
  drawexact(true);
  for (std::size_t k = 0; k < chosen.size(); ++k) {
    const studycase& c = cases[chosen[k]];
    legend(row++, "N = " + std::to_string(c.N) + " from the " + startname(c.from), studycolour::lines[k % 5]);
  }
  plottext("The final broken lines over the exact curve", left, 8, studycolour::exact);
  plottext(ringsline(X1, Y1), left, 26, studycolour::frame);
  return finishpicture(base);
}

std::string drawsweep(const std::string& base, double Y1, double X1max,
                      const std::vector<studycase>& cases,
                      const std::vector<caseresult>& results) {
  const double disks = catenoid::analyse(X1max, Y1).disks;
  const double limit = catenoid::existencelimit(Y1), cross = catenoid::crossover(Y1);
  double lo = disks, hi = disks;
  const int samples = 200;
  std::vector<double> xs, stable, xu, unstable;
  for (int k = 1; k <= samples; ++k) {
    double x = std::min(X1max, limit) * k / samples;
    catenoid::rings r = catenoid::analyse(x, Y1);
    if (!r.exists) continue;
    xs.push_back(x);
    stable.push_back(r.stable.area);
    lo = std::min(lo, r.stable.area);
    if (r.unstable.area <= 1.5 * disks) {
      xu.push_back(x);
      unstable.push_back(r.unstable.area);
    }
  }
  for (std::size_t i = 0; i < cases.size(); ++i) {
    if (!results[i].ok) continue;
    lo = std::min(lo, results[i].minimum);
    hi = std::max(hi, results[i].minimum);
  }
  if (!drawablevalue(lo) || !drawablevalue(hi) || !drawablevalue(X1max))
    return beyondwindows(base);
  beginpicture();
  setplotwindow(paddedwindow(0, X1max * 1.05, std::min(lo, 0.0), hi), regionframe);
  drawaxes("X1", "S");
  plotline(0, disks, X1max * 1.05, disks, studycolour::disks);
  plotpolyline(xu, unstable, studycolour::unstable);
  plotpolyline(xs, stable, studycolour::exact);
  if (std::isfinite(cross) && cross <= X1max * 1.05)
    plotline(cross, shown.ymin, cross, shown.ymax, studycolour::least);
  if (limit <= X1max * 1.05) plotline(limit, shown.ymin, limit, shown.ymax, studycolour::limit);
  for (std::size_t i = 0; i < cases.size(); ++i)
    if (results[i].ok)
      plotmarker(cases[i].X1, results[i].minimum,
             cases[i].from == start::cone ? studycolour::cone : studycolour::fromdisks);
  plottext("The least area against X1", left, 8, studycolour::exact);
  plottext("rings: radius 1 at x = 0, radius " + fivedigits(Y1) + " at x = X1", left, 26,
       studycolour::frame);
  int row = 0;
  legend(row++, "stable catenoid", studycolour::exact);
  legend(row++, "unstable catenoid", studycolour::unstable);
  legend(row++, "two disks " + fivedigits(disks), studycolour::disks);
  if (std::isfinite(cross))
    legend(row++, "disks win past " + fivedigits(cross), studycolour::least);
  legend(row++, "no catenoid past " + fivedigits(limit), studycolour::limit);
  legend(row++, "search from the cone", studycolour::cone);
  legend(row++, "search from the disks", studycolour::fromdisks);
  return finishpicture(base);
}

}  // namespace

void picturesbegin(const std::string& tempdir) {
  picturedir = tempdir;
  const int16_t quiet = 1;
  grabin(screenvga, tempdir, font8x16, quiet);
}

std::string minimumpicture(const std::string& base, const catenoid::rings& exact,
                           const std::vector<studycase>& cases,
                           const std::vector<caseresult>& results) {
  return guardedpicture(base, [&] { return drawminimum(base, exact, cases, results); });
}

std::string linespicture(const std::string& base, const catenoid::rings& exact,
                         const std::vector<studycase>& cases,
                         const std::vector<caseresult>& results,
                         const std::vector<int16_t>& shownN) {
  return guardedpicture(base, [&] { return drawlines(base, exact, cases, results, shownN); });
}

std::string sweeppicture(const std::string& base, double Y1, double X1max,
                         const std::vector<studycase>& cases,
                         const std::vector<caseresult>& results) {
  return guardedpicture(base, [&] { return drawsweep(base, Y1, X1max, cases, results); });
}
