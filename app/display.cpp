// The search display: the broken line of every evaluation (or of every
// improvement) in the curve window, the previous lines left behind as a trace,
// the area and the step as texts and, for two variables, the path of the search
// through the plane of the two ordinates. At convergence the result texts are
// written over the picture and the program waits for a key.
#include "app/display.h"

#include <cfloat>
#include <cmath>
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
}

// "S =" and the area, padded so that a shorter number covers a longer one.
void showarea(double value) {
  const std::string number = areatext(value);
  if (number.size() > areawidth) areawidth = number.size();
  const std::string padding(areawidth - number.size(), ' ');
  symbol("S =" + number + padding, 50, 90, textopaque, texts);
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

void showTrial(const std::vector<double>& Yv, int16_t n, double value) {
  if (pictureReady == 0) {
    setup(Yv, n);
    shownArea = value;
  } else {
    if (replayAll == 0 && value >= shownArea) return;
    shownArea = value;
    broken(n, trace);
  }
  pictureReady = 1;
  for (int k = 1; k <= n; ++k) YS[k] = static_cast<float>(Yv[k]);
  broken(n, bright);
  showarea(value);
  if (hostsearchdue())
    hostsay(saying::search, "S =" + areatext(value) + (steptext.empty() ? "" : ", H =" + steptext));
  if (n == 2) {
    marker(m1, m2, trace);
    m1 = static_cast<float>(Yv[1]);
    m2 = static_cast<float>(Yv[2]);
    marker(m1, m2, bright);
  }
}

bool showsnone(double value) { return pictureReady == 1 && replayAll == 0 && value >= shownArea; }

void showStep(double step) {
  steptext = numtext(static_cast<float>(step));
  symbol("H =" + steptext + "  ", 40, 45, textopaque, texts);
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
