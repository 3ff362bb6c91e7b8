// The layers and how they call one another: docs/design.md.
// Display services: an emulated PC display adapter with the text mode 0 and the
// graphics modes 2 (640x200x2), 9 (640x350x16, two pages) and 12 (640x480x16).
//
// All coordinates are whole-screen pixels, x to the right, y downwards. Invalid
// arguments end the program with the run-time report "Illegal function call".
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// A pixel block as blockget writes it and blockput reads it:
//   bytes 0-1  width in bits of one plane row (little-endian word)
//   bytes 2-3  height in rows
//   then per row, per plane (plane 0 first), ceil(width/8) bytes, MSB = leftmost.
// The vector's size is the room the caller provides.
using pixelblock = std::vector<uint8_t>;

// Bytes a block of w x h pixels takes in the current mode (4 planes, or 1 in mode 2).
std::size_t blocksize(int w, int h);

// Which modes the emulated adapter can show: "vga" (0, 2, 9, 12), "ega" (0, 2, 9),
// "cga" (0, 2). Read from TOLM_ADAPTER at start; tests may change it.
enum class adapter { cga, ega, vga };
void setadapter(adapter a);
adapter currentadapter();

bool scrmodetry(int mode);              // switch mode; false (nothing changed) if the adapter refuses
void scrmode(int mode, int colourswitch = 0); // switch mode; a refused mode is "Illegal function call"
void scrpages(int active, int visible = -1);  // select active / visible page (visible -1: keep)
void scrclear();                        // clear active page, or the text screen (cursor to 1,1)
void txtcolor(int fg = -1, int bg = -1); // -1: argument not given
void txtpos(int row, int col);          // 1-based text cursor
void txtout(const std::string& text);   // bytes at the cursor, cursor advances
void drawline(double x1, double y1, double x2, double y2, int colour, int style = -1);
void drawbox(int x1, int y1, int x2, int y2, int colour);
void fillbox(int x1, int y1, int x2, int y2, int colour);
void pixset(int x, int y, int colour);
int pixget(int x, int y);               // attribute, -1 outside the screen
void palset(int attr, int32_t value);   // value -1 leaves the register
void blockget(int x1, int y1, int x2, int y2, pixelblock& dst);
void blockput(int x, int y, const pixelblock& src, int action); // 0 OR, 1 AND, 2 NOT-copy, 3 copy, 4 XOR
// A character cell as blockput puts it, without the block: 8 pixels wide, rows
// of one byte (bit 7 the leftmost pixel), each shown repeat times; the planes
// whose bits are set in ink hold the row, the others zero.
void glyphput(int x, int y, const uint8_t* rows, int count, int repeat, int ink, int action);
// n cells side by side from (x, y), cell k at x + 8 k, each as glyphput puts
// the glyph of codes[k] of the font (its rows at font + count x codes[k]); a
// cell that would leave the screen is refused as glyphput refuses it, the
// cells before it put.
void glyphrun(int x, int y, const uint8_t* font, const uint8_t* codes, int n, int count, int repeat, int ink,
              int action);
// A glyph put again as it lies (the same place, rows, ink and action, the action
// not XOR, nothing written over it since) is not put again: the screen is as it
// was, and it counts as drawn and as changing nothing. Off, every glyph is put
// (to compare against); switching either way forgets every glyph.
void glyphsremembered(bool on);
// The pages were written other than through these calls (tests do): every glyph
// lying on them is forgotten.
void pageswritten();

// The emulated adapter's whole state, read by the host layer to present it and by
// tests to check what was drawn. Only display.cpp writes it.
struct displaystate {
  int mode = 0;                 // 0, 2, 9 or 12
  int lastrow = 0;              // 199, 349, 479 (0 in text mode)
  int active = 0;               // page receiving drawing
  int visible = 0;              // page shown
  int foreground = 15;          // current foreground attribute (colour -1)
  uint8_t pages[2][640 * 480];  // one attribute byte per pixel, row-major, width 640
  int32_t palette[16];          // raw register values (EGA number or VGA 0xBBGGRR 6-bit)
  // Text mode 0.
  uint8_t chars[25][80];        // CP866 codes
  uint8_t attrs[25][80];        // fg | bg << 4
  int row = 1, col = 1;         // cursor, 1-based
  int textfg = 7, textbg = 0;   // colours of the next characters
  uint64_t generation = 0;      // bumped by every change that shows
  // The recording's account of the change, kept while it is asked for
  // (changetracking): the rows, and in each row the columns, that may have
  // changed since changestaken() (top > bottom: none; a row's left > right: none).
  bool tracking = false;
  int changedtop = 480, changedbottom = -1;
  int16_t changedleft[480], changedright[480];
};
extern displaystate screen;

// The account of the change: on (all of the picture counted as changed) or off;
// taken (nothing counted as changed from now on).
void changetracking(bool on);
void changestaken();

// The 0xRRGGBB colour that attribute attr shows in the current mode (text mode:
// the 16 standard text colours).
uint32_t attrrgb(int attr);

// The text cells as UTF-8 lines, 25 of them, blanks at their ends dropped.
std::string textscreenutf8();
