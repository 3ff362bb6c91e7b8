// Text on the graphics screen in the library's own fonts: symbol draws each
// character as a glyph block combined with the screen by blockput.
#include <charconv>
#include <string>

#include "device/screen/cp866.h"
#include "device/screen/display.h"
#include "device/system/numtext.h"
#include "device/capture/textlog.h"
#include "device/host/host.h"
#include "lib/tolm.h"
#include "lib/tolm_internal.h"

// One 4-plane glyph row: plane b holds the font byte where bit b of the colour
// is set, zero elsewhere, so the glyph shows in the colour on attribute 0.
static void planerow(uint8_t* out, uint8_t bits, int16_t colour) {
  for (int b = 0; b < 4; ++b) out[b] = (colour >> b & 1) ? bits : 0;
}

static void putword(pixelblock& block, int at, int value) {
  block[at] = static_cast<uint8_t>(value & 0xFF);
  block[at + 1] = static_cast<uint8_t>(value >> 8 & 0xFF);
}

// The glyph of a code in the fonts: codes below 32 show the blank of code 32.
static int glyphof(int code) { return code >= 32 ? code - 32 : 0; }

// Selector 0: font8, one plane (CGA); 1: font8 with every row doubled, four
// planes; 2: font16, four planes (glyphof: the glyph of each code).
void glyphblock(int16_t fontcode, int code, pixelblock& block, int16_t colour) {
  const int g = glyphof(code);
  putword(block, 0, 8);
  if (fontcode == 0) {
    putword(block, 2, 8);
    for (int r = 0; r < 8; ++r) block[4 + r] = colour != 0 ? font8[8 * g + r] : 0;
  } else if (fontcode == 1) {
    putword(block, 2, 16);
    for (int r = 0; r < 8; ++r) {
      planerow(&block[4 + 8 * r], font8[8 * g + r], colour);
      planerow(&block[4 + 8 * r + 4], font8[8 * g + r], colour);
    }
  } else {
    putword(block, 2, 16);
    for (int r = 0; r < 16; ++r) planerow(&block[4 + 4 * r], font16[16 * g + r], colour);
  }
}

// The text log (TOLM_TEXTLOG=FILE): one tab-separated line per drawn text,
// x, y, operation, colour, text in UTF-8, each line written out at once so that
// the log is complete whenever the program ends.
// The line is built in one buffer kept from call to call: a search draws two
// texts at every drawn state. A web page's log takes only the places the page
// reads (hosttextlogged).
static void logtext(const std::string& text, int16_t x, int16_t y, int16_t operation,
                    int16_t colour) {
  if (!textlogging() || !hosttextlogged(x, y)) return;
  static std::string line;
  line.clear();
  for (int v : {int(x), int(y), int(operation), int(colour)}) {
    char digits[8];
    line.append(digits, std::to_chars(digits, digits + sizeof digits, v).ptr);
    line += '\t';
  }
  line += cp866utf8(text);
  textlogline(line);
}

// The blockput action of a text operation: reverse video (inverted copy),
// opaque (copy), OR, XOR, AND.
static int textaction(int16_t operation) {
  static const int actions[5] = {2, 3, 0, 4, 1};
  if (operation < textreverse || operation > textand) liberror(opsymbol, badoperation);
  return actions[operation];
}

// The font rows put straight on the screen, where the font has the screen's
// planes (one for font8 on the CGA mode, four otherwise): which font, its rows
// a glyph, each shown repeat times, in which ink; no font where the glyph
// block is needed.
struct straightfont {
  const uint8_t* font = nullptr;
  int rows = 0, repeat = 0, ink = 0;
};
static straightfont straightfor(int16_t colour) {
  const bool oneplane = screen.mode == 2;
  if (tolm.fontcode == 0 && oneplane) return {font8, 8, 1, colour != 0 ? 1 : 0};
  if (tolm.fontcode == 1 && !oneplane) return {font8, 8, 2, colour & 15};
  if (tolm.fontcode == 2 && !oneplane) return {font16, 16, 1, colour & 15};
  return {};
}

// One character cell at (x, y): straight from the font rows where the font
// has the screen's planes (straight); else as the glyph block, which then
// reads as the mode reads a block.
static void cell(int x, int y, int code, int16_t colour, int action, pixelblock& block, const straightfont& straight) {
  const int g = glyphof(code);
  if (straight.font) {
    glyphput(x, y, &straight.font[straight.rows * g], straight.rows, straight.repeat, straight.ink, action);
  } else {
    if (block.empty()) block.resize(70);
    glyphblock(tolm.fontcode, code, block, colour);
    blockput(x, y, block, action);
  }
}

void symbol(const std::string& text, const int16_t& x, const int16_t& y, const int16_t& operation,
            const int16_t& colour) {
  pixelblock block;  // the glyph block, when one is needed
  int16_t op = operation;
  int cx = x - 8;  // advanced before each character
  int y2 = y;
  if (tolm.outmode == 1 && tolm.rastmode == 5)
    y2 = static_cast<int>(static_cast<double>(y) / tolm.maxy * 288.0);
  if (y < 0 || y > tolm.maxy - tolm.charheight + 1 || text.empty()) return;
  logtext(text, x, y, operation, colour);

  int16_t yword = 0;
  if (tolm.outmode == 2) {
    if (colour != tolm.pencolour) {
      putcolourrecord(colour);
      tolm.pencolour = colour;
    }
    yword = realint(-static_cast<double>(tolm.fileyscale) * y - 1.0);
    tolm.penx = -1;
    op = textor;  // the file knows no text operations: draw as the file will show it
  }
  // On the screen alone, with a font of the screen's planes, the cells on the
  // screen are one run of font rows put straight (as cell puts each), the
  // operation checked as the first of them is drawn.
  const straightfont straight = straightfor(colour);
  if (tolm.outmode == 0 && straight.font) {
    uint8_t glyphs[80];  // the screen's 80 cells at most
    int first = -1, n = 0;
    for (unsigned char ch : text) {
      cx += 8;
      if (cx < 0 || cx > 632) continue;  // the cell would leave the 640-pixel screen
      if (first < 0) first = cx;
      glyphs[n++] = static_cast<uint8_t>(glyphof(ch));
    }
    if (n > 0) glyphrun(first, y, straight.font, glyphs, n, straight.rows, straight.repeat, straight.ink, textaction(op));
    return;
  }
  for (unsigned char ch : text) {
    cx += 8;
    if (cx < 0 || cx > 632) continue;  // the cell would leave the 640-pixel screen
    if (tolm.outmode == 2 && ch > 32) putcharrecord(static_cast<int16_t>(cx), yword, ch);
    const int action = textaction(op);
    cell(cx, y, ch, colour, action, block, straight);
    if (tolm.outmode == 1) {  // the same cell into the print raster of page 1
      scrpages(1, 0);
      cell(cx, y2, ch, colour, action, block, straight);
      scrpages(0);
    }
  }
}
