// editlin: a line editor on the graphics screen. The field is a framed row of
// character cells drawn in the library's own font; the cursor is the filled
// cell (code 255) XORed over the cell in colour OR 8, so that drawing it twice
// takes it away again. Moving text sideways is done on the picture itself: the
// run of cells right of the cursor is copied out as a pixel block and put back
// one cell further left or right, while the code buffer shifts alongside.
// The screen under the field and its frame is saved on entry and put back on
// every exit, and nothing typed reaches the picture file or the print raster.
#include <string>

#include "device/screen/display.h"
#include "device/host/keyboard.h"
#include "device/host/speech.h"
#include "device/keys/keycodes.h"
#include "device/sound/sound.h"
#include "lib/tolm.h"
#include "lib/tolm_internal.h"

namespace {

// One call's field and its editing state.
struct field {
  int16_t x = 0, y = 0;     // top-left pixel of cell 1
  int16_t n = 0;            // cells
  int16_t xe = 0, ye = 0;   // last pixel column and row of the cells
  int16_t colour = 0;       // text colour
  int16_t cursorcolour = 0; // colour OR 8
  int16_t codes[82] = {};   // 0: stop mark 255; 1..n: the codes in the cells
  int16_t pos = 1;          // cursor cell 1..n
  int16_t cx = 0;           // its pixel column
  pixelblock shift = pixelblock(2701 * 2);  // room for 2701 words
};

const std::string cursortext(1, '\xff');
const int16_t copyaction = 3;

// The field's width in cells: the frame must end by pixel column 639.
int16_t fitcells(int16_t x, int16_t length) {
  if (8 * int(length) + x >= 639) return static_cast<int16_t>((639 - x) / 8);
  return length;
}

void cursor(field& f) { symbol(cursortext, f.cx, f.y, textxor, f.cursorcolour); }

void moveto(field& f, int16_t pos) {
  f.pos = pos;
  f.cx = static_cast<int16_t>(f.x + 8 * (pos - 1));
}

// Codes of the text into the buffer, the text drawn opaque, cursor to cell 1.
void loadtext(field& f, const std::string& text) {
  for (int i = 1; i <= f.n; ++i) f.codes[i] = static_cast<uint8_t>(text[i - 1]);
  symbol(text, f.x, f.y, textopaque, f.colour);
  moveto(f, 1);
}

// The last cell becomes a blank of attribute 0.
void blanklast(field& f) {
  f.codes[f.n] = 32;
  const int16_t lastx = static_cast<int16_t>(f.x + 8 * (f.n - 1));
  symbol(" ", lastx, f.y, textopaque, black);
}

// Backspace: the cells from the cursor on move one cell left over the one before.
void backspace(field& f) {
  if (f.pos <= 1) return;
  blockget(f.cx, f.y, f.xe, f.ye, f.shift);
  moveto(f, static_cast<int16_t>(f.pos - 1));
  for (int i = f.pos; i <= f.n - 1; ++i) f.codes[i] = f.codes[i + 1];
  blockput(f.cx, f.y, f.shift, copyaction);
  blanklast(f);
}

// A character: inserted at the cursor with the rest shifted right (the last
// cell's character is lost); in the last cell it overwrites.
void type(field& f, uint8_t ch) {
  const std::string key(1, static_cast<char>(ch));
  if (f.pos == f.n) {
    f.codes[f.n] = ch;
    symbol(key, f.cx, f.y, textopaque, f.colour);
    return;
  }
  if (f.pos > f.n) return;
  blockget(f.cx, f.y, f.xe - 8, f.ye, f.shift);
  for (int i = f.n; i >= f.pos + 1; --i) f.codes[i] = f.codes[i - 1];
  f.codes[f.pos] = ch;
  symbol(key, f.cx, f.y, textopaque, f.colour);
  moveto(f, static_cast<int16_t>(f.pos + 1));
  blockput(f.cx, f.y, f.shift, copyaction);
}

// End: the cell after the last non-blank one (cell n when that is not blank).
void toend(field& f) {
  int16_t pos = f.n;
  while (f.codes[pos] == 32) --pos;  // codes[0] = 255 stops the search
  if (pos == f.n) pos = static_cast<int16_t>(f.n - 1);
  moveto(f, static_cast<int16_t>(pos + 1));
}

// Delete: the cells right of the cursor move one cell left over it.
void remove(field& f) {
  if (f.pos < f.n) {
    blockget(f.cx + 8, f.y, f.xe, f.ye, f.shift);
    for (int i = f.pos; i <= f.n - 1; ++i) f.codes[i] = f.codes[i + 1];
    blockput(f.cx, f.y, f.shift, copyaction);
  }
  blanklast(f);
}

void extended(field& f, uint8_t sc) {
  if (sc == scanleft && f.pos > 1) moveto(f, static_cast<int16_t>(f.pos - 1));
  else if (sc == scanright && f.pos < f.n) moveto(f, static_cast<int16_t>(f.pos + 1));
  else if (sc == scanhome) moveto(f, 1);
  else if (sc == scanend) toend(f);
  else if (sc == scandel) remove(f);
}

// The accepted text: the cells in order, trailing blanks dropped.
std::string accepted(const field& f) {
  std::string text;
  for (int i = 1; i <= f.n; ++i) text += static_cast<char>(f.codes[i]);
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

// The edit loop; returns when Enter or F10 ends it, with the text set. The
// content is said whenever an edit changes it (the listener's side waits for
// a pause in typing).
void edit(field& f, std::string& text, int16_t sound) {
  const std::string f10 = scan(scanf10);
  loadtext(f, text);
  std::string said = hostspeaking() ? accepted(f) : "";
  for (;;) {
    if (hostspeaking() && accepted(f) != said) {
      said = accepted(f);
      hostsay(saying::field, said);
    }
    cursor(f);
    const std::string k = keywait();
    if (k == f10) {
      text.clear();
      return;
    }
    if (sound != 0) musplay("N78");
    cursor(f);
    if (k.size() == 1) {
      const uint8_t ch = static_cast<uint8_t>(k[0]);
      if (ch == keyesc) {
        text.assign(f.n, ' ');
        loadtext(f, text);
      } else if (ch == keyenter) {
        text = accepted(f);
        if (sound != 0) musplay("MBL64N41N38N36N34T120");
        return;
      } else if (ch == keybackspace) {
        backspace(f);
      } else if (ch >= 32) {
        type(f, ch);
      }
    } else if (k.size() == 2 && k[0] == 0) {
      extended(f, static_cast<uint8_t>(k[1]));
    }
  }
}

}  // namespace

void editlin(std::string& text, const int16_t& x, const int16_t& y, const int16_t& length,
             const int16_t& sound, const int16_t& colour, const int16_t& framecolour) {
  pixelblock background(3001 * 2);  // room for 3001 words
  field f;
  if (length <= 0) liberror(opeditlin, badlength);
  if (sound != 0) musplay("T255MBMLL64");
  f.codes[0] = 255;
  f.colour = colour;
  f.cursorcolour = static_cast<int16_t>(colour | 8);
  const int16_t keptmode = tolm.outmode;
  tolm.outmode = 0;

  f.x = x;
  f.y = y;
  f.n = fitcells(x, length);
  f.xe = static_cast<int16_t>(x + 8 * f.n - 1);
  f.ye = static_cast<int16_t>(y + tolm.charheight - 1);
  text.resize(f.n > 0 ? f.n : 0, ' ');  // cut or padded; the caller sees this text from now on

  blockget(x - 1, y - 1, f.xe + 1, f.ye + 1, background);
  drawbox(x - 1, y - 1, f.xe + 1, f.ye + 1, framecolour);
  edit(f, text, sound);

  blockput(x - 1, y - 1, background, copyaction);
  tolm.outmode = keptmode;
}
