// The layers and how they call one another: docs/design.md.
// TOLM - a graphics library: windows in world coordinates, clipped lines,
// labelled axes, bitmap-font text, a line editor, a picture file and a print raster.
//
// Call grabin first. A bad argument never returns: the library's error report is
// shown in text mode and the program stops. Texts are CP866 byte strings.
#pragma once
#include <cstdint>
#include <string>

// Colours: the palette attributes and the colour each shows by default (on the
// CGA screen 0 is black and every other colour white).
constexpr int16_t black = 0;
constexpr int16_t blue = 1;
constexpr int16_t green = 2;
constexpr int16_t cyan = 3;
constexpr int16_t red = 4;
constexpr int16_t magenta = 5;
constexpr int16_t brown = 6;
constexpr int16_t grey = 7;
constexpr int16_t darkgrey = 8;
constexpr int16_t lightblue = 9;
constexpr int16_t lightgreen = 10;
constexpr int16_t lightcyan = 11;
constexpr int16_t lightred = 12;
constexpr int16_t lightmagenta = 13;
constexpr int16_t yellow = 14;
constexpr int16_t white = 15;

// Start-up: a screen type; directory of "temp.gi" ("" = TEMP); a font; quiet 0 plays
// the banner melodies. Returns the screen type in use.
constexpr int16_t screendetect = 0;    // the best the adapter shows: VGA, else EGA, else CGA
constexpr int16_t screencga = 2;       // CGA 640x200, two colours
constexpr int16_t screenega = 9;       // EGA 640x350, 16 colours
constexpr int16_t screenvga = 12;      // VGA 640x480, 16 colours
constexpr int16_t font8x8 = 0;         // 8x8 glyphs doubled to 8x16 cells (CGA: always 8x8)
constexpr int16_t font8x16 = 1;        // 8x16 glyphs
int16_t grabin(const int16_t& screentype, const std::string& directory, const int16_t& font,
               const int16_t& quiet);

// Start a picture in a mode, on a background: a 6-bit rgbRGB colour code, its bits added.
constexpr int16_t modeask = -1;        // a menu asks; the answer is written back
constexpr int16_t modescreen = 0;      // the screen alone
constexpr int16_t modemedium = 1;      // the screen and the quality raster, medium format
constexpr int16_t modesmall = 2;       // ... small or huge format
constexpr int16_t modeproportional = 3;  // ... proportional format
constexpr int16_t modefile = 8;        // the screen and the picture file "temp.gi"
constexpr int16_t backblue = 1;        // background bits: strong blue,
constexpr int16_t backgreen = 2;       // strong green,
constexpr int16_t backred = 4;         // strong red,
constexpr int16_t backweakblue = 8;    // weak blue,
constexpr int16_t backweakgreen = 16;  // weak green,
constexpr int16_t backweakred = 32;    // weak red
void page(int16_t& mode, const int16_t& background);

// Open window 0..9 on pixels xa..xb x ya..yb showing world xmin..xmax x ymin..ymax;
// options added together, 0 for none.
constexpr int16_t regionclear = 1;     // clear the rectangle to colour 0
constexpr int16_t regionframe = 2;     // frame it in colour 1
constexpr int16_t regionequal = 4;     // widen the world limits to one scale on both axes
constexpr int16_t regionerase = 8;     // an open window: erase its old rectangle, open it again
constexpr int16_t regionreopen = 16;   // an open window: open it again, erasing nothing
void region(const int16_t& window, const int16_t& xa, const int16_t& xb, const int16_t& ya,
            const int16_t& yb, const float& xmin, const float& xmax, const float& ymin,
            const float& ymax, const int16_t& options);

// One clipped segment in world coordinates.
void ln(const int16_t& window, const float& x1, const float& y1, const float& x2, const float& y2,
        const int16_t& colour);

// Polyline through points first..last of xs, ys; first or last negative: the points only.
void lineo(const int16_t& window, int16_t& first, int16_t& last, const float* xs, const float* ys,
           const int16_t& colour);

// Horizontal axis at world y / vertical axis at world x; step 0 and subdivisions 0 automatic.
void abcissa(const int16_t& window, const float& y, const float& step, const int16_t& subdivisions,
             const std::string& title, const int16_t& colour);
void ordinata(const int16_t& window, const float& x, const float& step, const int16_t& subdivisions,
              const std::string& title, const int16_t& colour);

// World point to whole pixels: the mapped value as a single, truncated.
void matpic(const int16_t& window, const float& x, const float& y, int16_t& px, int16_t& py);

// Plot one world point if it falls inside the window's rectangle.
void psetmat(const int16_t& window, const float& x, const float& y, const int16_t& colour);

// Text at pixel (x, y), put on the screen by an operation.
constexpr int16_t textreverse = 0;     // the cells inverted
constexpr int16_t textopaque = 1;      // the cells as they are, background and all
constexpr int16_t textor = 2;          // the glyphs ORed in
constexpr int16_t textxor = 3;         // the glyphs XORed in (twice: gone again)
constexpr int16_t textand = 4;         // the cells ANDed in
void symbol(const std::string& text, const int16_t& x, const int16_t& y, const int16_t& operation,
            const int16_t& colour);

// Edit a line of text in a framed field of length cells at (x, y); Enter accepts,
// F10 cancels (text becomes empty). sound != 0 clicks.
void editlin(std::string& text, const int16_t& x, const int16_t& y, const int16_t& length,
             const int16_t& sound, const int16_t& colour, const int16_t& framecolour);
