// The search display: the broken line of every evaluation (or of every
// improvement) in the curve window, the previous lines left behind as a trace,
// the area and the step as texts and, for two variables, the path of the search
// through the plane of the two ordinates. At convergence the result texts are
// written over the picture and the program waits for a key.
#include "app/display.h"

#include <cfloat>
#include <cmath>
#include <cstring>
#include <string>

#include "app/state.h"
#include "app/texts.h"
#include "device/system/ends.h"
#include "device/host/keyboard.h"
#include "device/host/speech.h"
#include "device/keys/keycodes.h"
#include "device/system/numtext.h"
#include "device/sound/sound.h"
#include "lib/tolm.h"

namespace {

const int16_t curve = 0, phase = 1;
const int16_t trace = lightblue, bright = white, axes = grey, texts = lightgreen;
const float markersize = 0.0052f;

float ytop;               // upper world ordinate of both windows
int16_t column[101];      // the pixel column of each node's abscissa in the curve window
bool piecewise;           // a drawn state may draw only the segments that change
bool wholenext;           // the next drawn state draws the whole lines (a text came near)
float m1, m2;             // where the phase-plane marker was last drawn
std::size_t areawidth;    // width of the area's number part, 14 unless a longer one was shown
std::string steptext;     // the step as last shown, for the search's spoken line ("" while none is)

// The double form; beyond every double, "more than" the largest one.
std::string doubletext(double v) {
  if (std::isfinite(v)) return numtext(v);
  std::string t = numtext(std::copysign(DBL_MAX, v));
  t[0] = v < 0 ? '-' : '>';
  return t;
}

// An area in the single form. A value beyond the single range keeps its
// double form, so that the text still tells how large it is.
std::string areatext(double value) {
  if (!(std::fabs(value) <= FLT_MAX)) return doubletext(value);
  return numtext(static_cast<float>(value));
}

// The count of evaluations in the integer form.
std::string counttextof(int64_t c) {
  if (c >= INT16_MIN && c <= INT16_MAX) return numtext(static_cast<int16_t>(c));
  return numtext(static_cast<double>(c));  // a whole number: the same digits
}

void windowaxes(int16_t window, const char* xlabel, const char* ylabel) {
  const float zero = 0;
  const int16_t automatic = 0;
  abcissa(window, zero, zero, automatic, xlabel, axes);
  ordinata(window, zero, zero, automatic, ylabel, axes);
}

// The broken line through the n nodes and the two end points.
void broken(int16_t n, int16_t colour) {
  int16_t first = 0, last = static_cast<int16_t>(n + 1);
  lineo(curve, first, last, XS, YS, colour);
}

// Segment k of the line joins nodes k - 1 and k, and its pixels lie in the
// columns between theirs: a segment clipped keeps abscissas between its ends,
// and the mapping to columns never turns back. The columns of the abscissas
// are worked out once for the picture; where the numbers are too far out for
// that to be sure, every state draws the whole lines.
void columns(int16_t n) {
  piecewise = std::isfinite(ytop) && ytop < 1E30f && X1 > 1E-30 && X1 < 1E30;
  for (int k = 0; piecewise && k <= n + 1; ++k) {
    int16_t row;
    const float zero = 0;
    matpic(curve, XS[k], zero, column[k], row);
    piecewise = k == 0 || column[k] >= column[k - 1];
  }
  wholenext = false;
}

// A text whose cells end at or right of the line's first column may have been
// written over it: the next state draws the whole lines again.
void textbeside(int16_t x, std::size_t length) {
  if (piecewise && x + 8 * int(length) - 1 >= column[0]) wholenext = true;
}

// The doubles of the nodes as last looked at: a node whose double is the one
// there is one whose single is YS's (every node looked at is kept here, and
// every node of a range the caller gives YS).
double YD[101];

// Node k of y against YD, and if it differs, its single against YS (YD
// then keeping it): true where the single differs.
inline bool nodechanged(const double* y, int k) {
  if (std::memcmp(&y[k], &YD[k], sizeof(double)) == 0) return false;
  YD[k] = y[k];
  const float f = static_cast<float>(y[k]);
  return std::memcmp(&f, &YS[k], sizeof f) != 0;
}

// Whether any of the four nodes from k on differ from YD in their bits.
inline bool fourdiffer(const double* y, int k) {
  uint64_t d = 0;
  for (int j = k; j < k + 4; ++j) {
    uint64_t a, b;
    std::memcpy(&a, &y[j], 8);
    std::memcpy(&b, &YD[j], 8);
    d |= a ^ b;
  }
  return d != 0;
}

// The first and last of the nodes 1..n whose singles differ from YS (lo > hi:
// none). A search moves one node or all of them from one state to the next:
// four nodes at a time are seen to be as YD has them, and only the others are
// rounded and compared.
void changednodes(const double* y, int n, int& lo, int& hi) {
  int k = 1;
  for (bool found = false; !found && k <= n;) {
    if (k + 3 <= n && !fourdiffer(y, k)) {
      k += 4;
      continue;
    }
    for (const int end = std::min(k + 4, n + 1); k < end; ++k)
      if (nodechanged(y, k)) {
        found = true;
        break;
      }
  }
  if (k > n) return;
  lo = hi = k;
  int j = n;
  for (bool found = false; !found && j > k;) {
    if (j - 3 > k && !fourdiffer(y, j - 3)) {
      j -= 4;
      continue;
    }
    for (const int end = std::max(j - 4, k); j > end; --j)
      if (nodechanged(y, j)) {
        found = true;
        break;
      }
  }
  if (j > k) hi = j;
  for (int m = k + 1; m < hi; ++m) YD[m] = y[m];  // given YS by the caller
}

// A drawn state: the line last drawn (YS) becomes trace, the line of Yv is drawn
// bright. The pixels are those of the whole lines drawn so, trace then bright:
// bright where the new line lies, trace where only the old one did. Between
// states the old line lies bright on the picture, so only the segments that
// change are drawn, the old ones as trace and the new ones bright, and bright
// again the unchanged segments that share a column with the old ones (those
// alone can have lost a pixel to the trace).
void redraw(const std::vector<double>& Yv, int16_t n) {
  int lo = n + 1, hi = 0;  // the nodes whose ordinates change
  changednodes(Yv.data(), n, lo, hi);
  if (!piecewise || wholenext || hi - lo > n / 2) {
    broken(n, trace);
    for (int k = 1; k <= n; ++k) YS[k] = static_cast<float>(Yv[k]);
    broken(n, bright);
    wholenext = false;
    return;
  }
  if (lo > hi) return;  // the same line: it lies bright already
  int16_t first = static_cast<int16_t>(lo - 1), last = static_cast<int16_t>(hi + 1);
  lineo(curve, first, last, XS, YS, trace);
  for (int k = lo; k <= hi; ++k) YS[k] = static_cast<float>(Yv[k]);
  int from = lo, to = hi + 1;  // segments to draw bright
  while (from > 1 && column[from - 1] >= column[lo - 1]) --from;
  while (to < n + 1 && column[to] <= column[hi + 1]) ++to;
  first = static_cast<int16_t>(from - 1);
  last = static_cast<int16_t>(to);
  lineo(curve, first, last, XS, YS, bright);
}

// The picture of a new search of n variables: both windows with their axes, and
// the abscissas of the nodes and the two end points.
void setup(const std::vector<double>& Yv, int16_t n) {
  int16_t mode = modescreen;
  page(mode, backweakblue);
  ytop = Y1 < double(1.2f) ? 1.2f : static_cast<float>(Y1 * double(1.05f));
  region(curve, 190, 999, 5, 999, -0.03f, static_cast<float>(X1 + double(0.03f)), -0.05f, ytop,
         regionequal);
  windowaxes(curve, "X", "Y");
  if (n == 2) {
    region(phase, 0, 185, 150, 999, 0.0f, ytop, 0.0f, ytop, regionequal);
    windowaxes(phase, "Y1", "Y2");
    m1 = static_cast<float>(Yv[1]);
    m2 = static_cast<float>(Yv[2]);
  }
  XS[0] = 0;
  YS[0] = 1;
  for (int k = 1; k <= n; ++k) XS[k] = static_cast<float>((k - 1) * X1 / M);
  XS[n + 1] = static_cast<float>(X1);
  YS[n + 1] = static_cast<float>(Y1);
  areawidth = 14;
  steptext.clear();
  columns(n);
}

// The area's line as last worked out, kept from one drawn state to the next:
// a search shows the same single many times over (nearly half of its drawn
// states show the single of the one before), and its text is worked out again
// only when the single or the width changes.
std::string arealine;
float arealinesingle;        // the single it shows (a value in the single range)
std::size_t arealinewidth;   // the width it was padded to (0: no line kept)

// "S =" and the area, padded so that a shorter number covers a longer one.
void showarea(double value) {
  const bool single = std::fabs(value) <= FLT_MAX;
  const float f = single ? static_cast<float>(value) : 0.0f;
  if (!single || arealinewidth != areawidth || std::memcmp(&f, &arealinesingle, sizeof f) != 0) {
    const std::string number = areatext(value);
    if (number.size() > areawidth) areawidth = number.size();
    arealine.assign("S =").append(number).append(areawidth - number.size(), ' ');
    arealinesingle = f;
    arealinewidth = single ? areawidth : 0;
  }
  symbol(arealine, 50, 90, textopaque, texts);
  textbeside(50, arealine.size());
}

// The four corners of the marker at (a, b); the sums in double, kept as singles.
void marker(float a, float b, int16_t colour) {
  const float a2 = static_cast<float>(double(a) + markersize);
  const float b2 = static_cast<float>(double(b) + markersize);
  psetmat(phase, a, b, colour);
  psetmat(phase, a2, b, colour);
  psetmat(phase, a2, b2, colour);
  psetmat(phase, a, b2, colour);
}

}  // namespace

double drawbar = NAN, callbar = NAN;

// The bars as pictureReady, replayAll and shownArea now have them.
static void barsset() { drawbar = callbar = pictureReady == 1 && replayAll == 0 ? shownArea : NAN; }

void showStart() { barsset(); }

void showTrial(const std::vector<double>& Yv, int16_t n, double value) {
  if (pictureReady == 0) {
    setup(Yv, n);
    shownArea = value;
    for (int k = 1; k <= n; ++k) {
      YD[k] = Yv[k];
      YS[k] = static_cast<float>(Yv[k]);
    }
    broken(n, bright);
  } else {
    if (replayAll == 0 && value >= shownArea) return;
    shownArea = value;
    redraw(Yv, n);
  }
  pictureReady = 1;
  barsset();
  showarea(value);
  if (hostsearchdue()) {  // the area's line as drawn, less its padding
    const std::string area = arealine.substr(0, arealine.find_last_not_of(' ') + 1);
    hostsay(saying::search, area + (steptext.empty() ? "" : ", H =" + steptext));
  }
  if (n == 2) {
    marker(m1, m2, trace);
    m1 = static_cast<float>(Yv[1]);
    m2 = static_cast<float>(Yv[2]);
    marker(m1, m2, bright);
  }
}

void showStep(double step) {
  steptext = numtext(static_cast<float>(step));
  const std::string line = "H =" + steptext + "  ";
  symbol(line, 40, 45, textopaque, texts);
  textbeside(40, line.size());
}

void showResult() {
  symbol(apptextof(foundtext), 33, 2, textor, white);
  symbol(apptextof(minimumtext) + doubletext(F0), 330, 250, textor, white);
  symbol(apptextof(counttext) + counttextof(count), 44, 121, textor, green);
  hostsay(saying::result, std::string(apptextof(foundtext)) + ". " + apptextof(minimumtext) + doubletext(F0) +
                              ". " + apptextof(counttext) + counttextof(count));
  beep();
  if (keywait() == keytext(keyesc)) progend();
}
