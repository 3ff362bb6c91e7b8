// The layers and how they call one another: docs/design.md.
// TOLM - a graphics library: windows in world coordinates, clipped lines,
// labelled axes, bitmap-font text, a line editor, a picture file and a print raster.
//
// Call grabin first. A bad argument never returns: the library's error report is
// shown in text mode and the program stops. Texts are CP866 byte strings.
#pragma once
#include <cstdint>
#include <string>

// Start-up: screen type 0 (detect 12, 9, 2) or 2/9/12; directory of "temp.gi" ("" = TEMP);
// font 0 (8x8 doubled) or 1 (8x16); quiet 0 plays the banner melodies. Returns the screen type.
int16_t grabin(const int16_t& screentype, const std::string& directory, const int16_t& font,
               const int16_t& quiet);

// Start a picture: mode 0 screen, 8 picture file, 1/2/3 quality raster, -1 ask (written back);
// background is a 6-bit rgbRGB colour code.
void page(int16_t& mode, const int16_t& background);

// Open window 0..9 on pixels xa..xb x ya..yb showing world xmin..xmax x ymin..ymax;
// options 1 clear, 2 frame, 4 equal scale, 8 reopen erasing, 16 reopen.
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

// Text at pixel (x, y); operation 0 reverse, 1 opaque, 2 OR, 3 XOR, 4 AND.
void symbol(const std::string& text, const int16_t& x, const int16_t& y, const int16_t& operation,
            const int16_t& colour);

// Edit a line of text in a framed field of length cells at (x, y); Enter accepts,
// F10 cancels (text becomes empty). sound != 0 clicks.
void editlin(std::string& text, const int16_t& x, const int16_t& y, const int16_t& length,
             const int16_t& sound, const int16_t& colour, const int16_t& framecolour);
