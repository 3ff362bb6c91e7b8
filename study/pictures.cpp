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
#include "study/output.h"
#include "tools/picturefile/picturefile.h"

namespace {

std::string picturedir;  // where the library writes "temp.gi"

// The plot window, pixels of the 640x480 screen; the window drawn in.
const int16_t left = 64, right = 440, top = 48, bottom = 420;
int16_t drawnwindow = 0;
int16_t plottop = top, plotbottom = bottom;
const int16_t legendx = 452;  // the legend stands right of the window
const int16_t framed = 2, equalscales = 4;
const int16_t screen = 0, picturefile = 8, black = 0;
const int16_t orop = 2;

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
  int16_t mode = picturefile;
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

// A small square around a point, three pixels either side.
void plotmarker(double x, double y, int16_t colour) {
  double dx = 3.0 * (double(shown.xmax) - shown.xmin) / (right - left);
  double dy = 3.0 * (double(shown.ymax) - shown.ymin) / (plotbottom - plottop);
  plotpolyline({x - dx, x + dx, x + dx, x - dx, x - dx}, {y - dy, y - dy, y + dy, y + dy, y - dy},
           colour);
}

void plottext(const std::string& t, int16_t x, int16_t y, int16_t colour) {
  symbol(t, x, y, orop, colour);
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
  int16_t mode = screen;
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
      int16_t mode = screen;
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

void gapwindow(const catenoid::rings& exact, const std::vector<studycase>& cases,
               const std::vector<caseresult>& results) {
  const start starts[2] = {start::cone, start::disks};
  std::vector<double> xs[2], ys[2];
  double lo = 0, hi = -1;
  for (int s = 0; s < 2; ++s) {
    std::vector<std::pair<double, double>> pts;
    for (std::size_t i = 0; i < cases.size(); ++i) {
      double gap = (results[i].minimum - exact.leastarea) / exact.leastarea;
      if (cases[i].from == starts[s] && results[i].ok && gap > 0 && std::isfinite(gap))
        pts.push_back({std::log10(double(cases[i].N)), std::log10(gap)});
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
  if (hi < lo) return;  // every gap zero: nothing to show
  window w = paddedwindow(0, 2.1, lo, hi);
  w.ymax = float(hi + 0.1 * (hi - lo) + 0.1);
  w.ymin = float(lo - 0.1 * (hi - lo) - 0.1);
  setplotwindow(w, framed, 1, lowertop, bottom);
  const float zero = 0;
  const int16_t automatic = 0;
  abcissa(drawnwindow, w.ymin, zero, automatic, "lg N", studycolour::frame);
  ordinata(drawnwindow, zero, zero, automatic, "lg gap", studycolour::frame);
  for (int s = 0; s < 2; ++s) {
    int16_t colour = starts[s] == start::cone ? studycolour::cone : studycolour::fromdisks;
    plotpolyline(xs[s], ys[s], colour);
    for (std::size_t k = 0; k < xs[s].size(); ++k) plotmarker(xs[s][k], ys[s][k], colour);
  }
  legendat(lowertop + 4, "lg relative gap", studycolour::frame);
  legendat(lowertop + 22, "against lg N", studycolour::frame);
}

std::string drawminimum(const std::string& base, const catenoid::rings& exact,
                        const std::vector<studycase>& cases,
                        const std::vector<caseresult>& results) {
  double lo = std::min(exact.leastarea, exact.disks), hi = std::max(exact.leastarea, exact.disks);
  int nmax = 2;
  for (std::size_t i = 0; i < cases.size(); ++i) {
    nmax = std::max<int>(nmax, cases[i].N);
    if (!results[i].ok) continue;
    lo = std::min(lo, results[i].minimum);
    hi = std::max(hi, results[i].minimum);
  }
  if (!drawablevalue(lo) || !drawablevalue(hi)) return beyondwindows(base);
  beginpicture();
  setplotwindow(paddedwindow(0, nmax + 1 + nmax / 20, lo, hi), framed, 0, top, uppermost);
  drawaxes("N", "S");
  plotline(0, exact.leastarea, nmax + 1 + nmax / 20, exact.leastarea, studycolour::least);
  plotline(0, exact.disks, nmax + 1 + nmax / 20, exact.disks, studycolour::disks);
  const start starts[2] = {start::cone, start::disks};
  for (start s : starts) {
    std::vector<std::pair<double, double>> pts;
    for (std::size_t i = 0; i < cases.size(); ++i)
      if (cases[i].from == s && results[i].ok) pts.push_back({cases[i].N, results[i].minimum});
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
  gapwindow(exact, cases, results);
  plottext("The minimum of the search against N", left, 8, studycolour::exact);
  plottext(ringsline(exact.X1, exact.Y1), left, 26, studycolour::frame);
  legend(0, "least area", studycolour::least);
  legend(1, fivedigits(exact.leastarea) + (exact.winner == catenoid::least::stable ? ", catenoid" : ", disks"),
         studycolour::least);
  legend(2, "two disks " + fivedigits(exact.disks), studycolour::disks);
  legend(3, "search from the cone", studycolour::cone);
  legend(4, "search from the disks", studycolour::fromdisks);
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
  setplotwindow({-0.03f, float(X1 + 0.03), -0.05f, float(ytop * 1.1)}, framed | equalscales);
  drawaxes("X", "Y");
  // The exact curve: the catenary when a catenoid exists, and the path of the
  // two disks (down the first ring, along the axis, up the second).
  const int samples = 200;
  if (exact.exists) {
    std::vector<double> xs, ys;
    for (int k = 0; k <= samples; ++k) {
      double x = X1 * k / samples;
      xs.push_back(x);
      ys.push_back(exact.stable.radiusat(x));
    }
    plotpolyline(xs, ys, exact.winner == catenoid::least::stable ? studycolour::exact : studycolour::unstable);
  }
  if (exact.winner == catenoid::least::disks)
    plotpolyline({0, 0, X1, X1}, {1, 0, 0, Y1}, studycolour::exact);
  int row = 0;
  if (exact.winner == catenoid::least::stable) {
    legend(row++, "exact: the catenoid", studycolour::exact);
  } else {
    legend(row++, "exact: the two disks", studycolour::exact);
    if (exact.exists) legend(row++, "the stable catenoid", studycolour::unstable);
  }
  for (std::size_t k = 0; k < chosen.size(); ++k) {
    const studycase& c = cases[chosen[k]];
    const caseresult& r = results[chosen[k]];
    // The nodes as the program draws them: the near ring, N free ordinates at
    // equally spaced abscissas from 0 to X1, the far ring.
    std::vector<double> xs{0}, ys{1};
    for (int j = 1; j <= c.N; ++j) {
      xs.push_back((j - 1) * X1 / (c.N - 1));
      ys.push_back(r.ordinates[j]);
    }
    xs.push_back(X1);
    ys.push_back(Y1);
    int16_t colour = studycolour::lines[k % 5];
    plotpolyline(xs, ys, colour);
    legend(row++, "N = " + std::to_string(c.N) + " from the " + startname(c.from), colour);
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
  setplotwindow(paddedwindow(0, X1max * 1.05, std::min(lo, 0.0), hi), framed);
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
  const int16_t vga = 12, font16 = 1, quiet = 1;
  grabin(vga, tempdir, font16, quiet);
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
