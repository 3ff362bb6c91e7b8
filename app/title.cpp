// The title screen and its dialogs. The answers live in the program state and
// are offered again on the next visit: the edit texts in their converted forms,
// the two choices as they were left.
#include "app/title.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/state.h"
#include "app/texts.h"
#include "device/system/ends.h"
#include "device/host/keyboard.h"
#include "device/host/speech.h"
#include "device/keys/keycodes.h"
#include "device/system/numtext.h"
#include "lib/tolm.h"

namespace {

const char* const webline = "http://minsurf.example.org";
const char* const mailline = "mailto:minsurf@example.org";

// Attribute 1 shows black on the title screen: page(modescreen, backblue) gives
// attribute 0 the blue of the background and blacks out attribute 1, whose
// colour that was.
const int16_t blackedout = blue;

// Edit a field: silent, white text in a grey frame; said with its prompt.
void field(const std::string& prompt, std::string& buffer, int16_t x, int16_t y, int16_t width) {
  const int16_t silent = 0;
  hostsay(saying::prompt, prompt + " " + buffer);
  editlin(buffer, x, y, width, silent, white, grey);
}

// The nearest 16-bit integer, halves to even; false when the value has none.
bool integer16(double v, int16_t& out) {
  const double r = std::nearbyint(v);  // the default rounding: halves to even
  if (!(r >= -32768.0 && r <= 32767.0)) return false;
  out = realint(r);
  return true;
}

// Two options side by side; the chosen one in reverse video.
void options(apptext left, int16_t lx, apptext right, int16_t rx, int16_t y, bool leftchosen) {
  const int16_t chosen = textreverse, other = textopaque;
  symbol(apptextof(left), lx, y, leftchosen ? chosen : other, leftchosen ? white : blackedout);
  symbol(apptextof(right), rx, y, leftchosen ? other : chosen, leftchosen ? blackedout : white);
}

// The option lit, said: with its question when the choice is first shown.
void sayoption(apptext question, apptext lit, bool& shown) {
  if (shown) {
    hostsay(saying::option, apptextof(lit));
  } else {
    hostsay(saying::choice, std::string(apptextof(question)) + " " + apptextof(lit));
    shown = true;
  }
}

// One key of a choice: Enter takes it (false), Esc ends the program, any other
// key switches the 0/1 choice (true).
bool switched(int16_t& choice) {
  breakcheck();
  const std::string k = keywait();
  if (k == keytext(keyesc)) progend();
  if (k == keytext(keyenter)) return false;
  choice = static_cast<int16_t>(1 - choice);
  return true;
}

// The largest end-point coordinate the picture can show: its windows hold world
// coordinates as singles (up to about 3.4E+38), and giving both axes the same
// scale widens a range by up to about 1.7.
const double largest = 1E+38;

const int16_t coordinatecells = 13;

// The double form of a value in a field of the given cells. A form too long for
// the field would be cut there and, accepted as it stands, read as another
// number (1E39 is 9.999999999999999D+38, cut to 9.9999999999): it is shortened
// to the fewest significant digits that still read as the very same value, or,
// when no such form fits, the text stays as it was typed.
std::string fieldform(double value, const std::string& typed, std::size_t cells) {
  std::string full = numtext(value);
  if (full.size() <= cells) return full;
  for (int digits = 1; digits < 16; ++digits) {
    char mantissa[40];
    int exponent = 0;
    std::snprintf(mantissa, sizeof mantissa, "%.*e", digits - 1, value);
    std::string m(mantissa);
    std::size_t e = m.find('e');
    exponent = std::atoi(m.c_str() + e + 1);
    m.erase(e);
    if (m.find('.') != std::string::npos) m.erase(m.find_last_not_of('0') + 1);
    if (!m.empty() && m.back() == '.') m.pop_back();
    if (m[0] == '-') m.erase(0, 1);
    char tail[16];
    std::snprintf(tail, sizeof tail, "D%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
    std::string form = (value < 0 ? "-" : " ") + m + tail;
    if (form.size() <= cells && textnum(form) == value) return form;
  }
  std::string kept = typed;
  kept.erase(kept.find_last_not_of(' ') + 1);
  return kept;
}

// One end-point coordinate: reopened while negative or too large for the
// picture, zero ends the program.
void coordinate(const char* label, int16_t y, std::string& buffer, double& value) {
  for (;;) {
    breakcheck();
    symbol(label, 100, y, textopaque, white);
    field(label, buffer, 125, y, coordinatecells);
    value = textnum(buffer);
    if (!std::isfinite(value)) continue;  // beyond any real: the text stays as typed
    // Drawn in its double form; kept in one that the field, reopened now or on
    // the next title screen, shows whole.
    const std::string converted = numtext(value);
    buffer = fieldform(value, buffer, coordinatecells);
    if (value < 0 || value > largest) continue;
    if (value == 0) progend();
    symbol(converted, 125, y, textopaque, white);
    return;
  }
}

}  // namespace

void titlescreen() {
  breakcheck();
  int16_t mode = modescreen;
  page(mode, backblue);
  const int16_t x = centredx(headingtext, 70);  // placed to look centred
  symbol(apptextof(headingtext), x + 1, 21, textxor, darkgrey);  // the grey shadow first,
  symbol(apptextof(headingtext), x, 20, textor, yellow);      // the yellow title over it
  hostsay(saying::heading, apptextof(headingtext));
  symbol(webline, 9, 50, textopaque, lightblue);
  symbol(mailline, 9, 70, textopaque, lightblue);
  symbol(apptextof(numberprompttext), 32, 100, textopaque, white);
}

// The number of variables. An empty field ends the program, as does a value
// below 1. The field reopens with the rounded value for 100 and more, for 1
// (a broken line of one node has no interval to divide X1 by) and for a value
// beyond the 16-bit range.
void asknumber() {
  for (;;) {
    breakcheck();
    field(apptextof(numberprompttext), textN, 340, 100, 3);
    if (textN.empty()) progend();
    const double v = textnum(textN);
    int16_t n = 0;
    if (!integer16(v, n)) {
      if (std::isfinite(v)) textN = numtext(std::nearbyint(v));
      continue;
    }
    N = n;
    textN = numtext(N);
    if (N >= 100 || N == 1) continue;
    if (N < 1) progend();
    symbol(textN, 340, 100, textopaque, white);
    return;
  }
}

void askendpoint() {
  coordinate("X1:", 150, textX1, X1);
  coordinate("Y1:", 170, textY1, Y1);
}

void askreplay() {
  breakcheck();
  symbol(apptextof(replayprompttext), 100, 200, textopaque, white);
  bool shown = false;
  do {
    options(yestext, 335, notext, 380, 220, replayAll == 1);
    sayoption(replayprompttext, replayAll == 1 ? yestext : notext, shown);
  } while (switched(replayAll));
}

void askshape() {
  breakcheck();
  symbol(apptextof(shapeprompttext), 100, 250, textopaque, white);
  bool shown = false;
  do {
    options(diskstext, 420, conetext, 500, 270, initialShape == 0);
    sayoption(shapeprompttext, initialShape == 0 ? diskstext : conetext, shown);
  } while (switched(initialShape));
}
