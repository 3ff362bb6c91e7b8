// TOLM's own state and internal operations, shared by the library's files only.
#pragma once
#include <cstdint>
#include <string>

#include "device/screen/display.h"

// The library state. grabin gives every field its start value; page resets the
// output part for each new picture.
struct tolmstate {
  int16_t screentype = 0;   // 2 CGA, 9 EGA, 12 VGA
  int16_t nativemaxy = -1;  // last pixel row of the adapter's own mode: cgamaxy, egamaxy, vgamaxy
  int16_t maxy = -1;        // last pixel row of the current drawing surface
  int16_t charheight = -1;  // character cell height: 8 (CGA) or 16
  int16_t fontcode = -1;    // 0 font8, 1 font8 doubled, 2 font16
  std::string picpath = std::string(40, ' '); // full name of "temp.gi", 40 chars blank-padded or cut
  std::string picfile;      // the same name uncut: the file page creates
  // Output state.
  int16_t outmode = 0;      // 0 screen only, 1 quality raster, 2 picture file
  int16_t rastmode = 0;     // raster layout 3, 4, 5 (0 when no raster)
  int16_t picchan = -1;     // file number of the picture file; <= 0 none
  int16_t pencolour = -1;   // colour of the last colour record; -1 none yet
  int16_t penx = -1;        // pen position in file units; -1 no position yet
  int16_t peny = -1;
  float fileyscale = 0.0f;  // file units per pixel row (23950 / maxy)
};
extern tolmstate tolm;

// The last pixel row of each screen, as maxy and nativemaxy hold it. The screen
// types are the numbers of the display modes they use.
constexpr int16_t cgamaxy = 199;  // screencga, mode 2
constexpr int16_t egamaxy = 349;  // screenega, mode 9; also the quality raster's page
constexpr int16_t vgamaxy = 479;  // screenvga, mode 12

// One window: its pixel rectangle, world limits and mapping
// column = xoff + xscale * x, row = yoff + yscale * y.
struct windowrecord {
  int16_t opened = 0;       // 1 once region has opened it; 0 after grabin and page
  int16_t left = 0, top = 0, right = 0, bottom = 0;
  float xmin = 0, ymax = 0, xmax = 0, ymin = 0;
  float xoff = 0, xscale = 0, yoff = 0, yscale = 0;
};
extern windowrecord windows[10];

// Library error report: operation code 1..11, reason code 1..12. Never returns.
[[noreturn]] void liberror(int16_t operation, int16_t reason);

// Operation codes of the error report: which operation failed.
constexpr int16_t oppage = 1, opregion = 2, opeditlin = 3, opsymbol = 4, opgrabin = 5, opln = 6,
                  opmatpic = 7, oppsetmat = 8, opabcissa = 9, opordinata = 10, oplineo = 11;

// Reason codes of the error report: why it failed.
constexpr int16_t unsupportedmode = 1;   // page: an output mode this version lacks
constexpr int16_t badwindownumber = 2;   // a window number outside 0..9
constexpr int16_t windowisopen = 3;      // region: the window is open already
constexpr int16_t badlength = 4;         // editlin: a length <= 0
constexpr int16_t badoperation = 5;      // symbol: an operation outside 0..4
constexpr int16_t badscreentype = 6;     // grabin: a screen type other than 2, 9, 12
constexpr int16_t windownotopen = 7;     // a drawing operation on a window not open
constexpr int16_t xlimitsreversed = 8;   // region: xmin >= xmax
constexpr int16_t ylimitsreversed = 9;   // region: ymin >= ymax
constexpr int16_t badfont = 10;          // grabin: a font other than 0 and 1
constexpr int16_t noadapter = 11;        // grabin: no CGA, EGA or VGA found
constexpr int16_t badfileoptions = 12;   // region: clearing while writing the picture file

// The window a drawing operation works in: a number outside 0..9 is refused
// first, then a window that is not open.
inline const windowrecord& openwindow(int16_t window, int16_t operation) {
  if (window < 0 || window > 9) liberror(operation, badwindownumber);
  if (windows[window].opened == 0) liberror(operation, windownotopen);
  return windows[window];
}

// Output stage: every segment and point of the library, in pixel coordinates.
void segout(float x1, float y1, float x2, float y2, int16_t colour);
void pointout(float x, float y, int16_t colour);

// Picture-file record writers (file picchan).
void putcolourrecord(int16_t colour);
void putmoverecord(int16_t X, int16_t Y);
void putdrawrecord(int16_t X, int16_t Y);
void putcharrecord(int16_t x, int16_t yword, uint8_t ch); // words -(50x+1), yword; byte ch

// Widen world limits to equal physical scale for a rectangle.
void equalscale(float& xmax, float& xmin, float& ymin, float& ymax, int16_t right, int16_t left,
                int16_t bottom, int16_t top, int16_t maxy);

// One character cell as a pixel block (room for 70 bytes).
void glyphblock(int16_t fontcode, int code, pixelblock& block, int16_t colour);

// The short label text of an axis tick value.
std::string axlabel(float value, float precision);

// One row of the banner mark as a 280-pixel, one-row block.
void logorow(pixelblock& block, int row, int16_t nativemaxy);

// Fonts: glyphs of codes 32..255.
extern const uint8_t font8[224 * 8];
extern const uint8_t font16[224 * 16];
// The banner mark: 35 columns, bit 7 = top row.
extern const uint8_t bannermark[35];

// Colour normalisation of the drawing operations: AND 15 above cgamaxy rows, else the sign.
int16_t normcolour(int16_t colour);
