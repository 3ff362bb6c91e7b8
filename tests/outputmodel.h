// A second, plain model of the library's picture start and output stage: windows
// and their mapping, clipped lines, points, text, the picture-file records and the
// quality raster. It keeps its own window table, pen state, file bytes and page-1
// dots; what it draws on the screen copy (page 0) is kept as a list of display
// calls, replayed later on a freshly set mode, so that both pictures come from the
// same line and block primitives.
#pragma once
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "device/screen/display.h"
#include "lib/tolm_internal.h"

namespace model {

// Pixel edges, the value range shown between them, and the mapping pixel = off + scale * value.
// yscale comes out negative for an ordinary window, because ymax belongs to the top row. The
// numbers are singles, so their rounding is part of the result.
struct win {
  bool opened = false;
  int16_t left = 0, top = 0, right = 0, bottom = 0;
  float xmin = 0, ymax = 0, xmax = 0, ymin = 0;
  float xoff = 0, xscale = 0, yoff = 0, yscale = 0;
};

// Call page first, then region, then the drawing methods. Drawing maps and clips to pixels, then
// goes through pointout or segout, which queue the display call and feed either the raster or the
// file; symbol does both itself.
struct picture {
  int16_t nativemaxy = 349, maxy = 349, charheight = 16, fontcode = 2;
  // outmode is 0 for the screen alone, 1 for screen and raster, 2 for screen and file. rastmode, 3
  // to 5, picks how fine dots are packed into a raster byte.
  int16_t outmode = 0, rastmode = 0;
  // fileX never gives -1, so penx = -1 makes the next point or line write a move. peny keeps its
  // old value then and still counts when segout looks for the nearer end.
  int16_t pencolour = -1, penx = -1, peny = -1;
  float fileyscale = 0;
  bool fileopened = false;
  std::string file;                             // bytes of the last opened picture file
  std::vector<uint8_t> raster = std::vector<uint8_t>(640 * 350, 0); // page-1 attributes
  std::vector<std::function<void()>> screenops; // the screen copy, as display calls
  // Indexed directly by the window number, so callers must pass 0 to 9.
  win w[10];

  // --- conversions -------------------------------------------------------
  static long nearest(double v) { return std::lrint(v); } // halves to even
  static long fix(double v) { return long(std::trunc(v)); }
  static long clampto(long v, long top) { return v < 0 ? 0 : v > top ? top : v; }
  // Taller screens keep the low four bits, so -1 becomes 15; on 200 rows only the sign counts.
  int16_t norm(int16_t c) const {
    if (maxy > 199) return int16_t(c & 15);
    return int16_t(c > 0 ? 1 : c < 0 ? -1 : 0);
  }

  // --- file records ------------------------------------------------------
  void word(int v) {
    // Low byte first; the masks also give the two's complement bytes of negative values, so -1 is
    // written as FF FF.
    file += char(uint8_t(v & 0xFF));
    file += char(uint8_t((v >> 8) & 0xFF));
  }
  // Written on change only. Colour 0 gives 32001, just above the largest coordinate word, 31999 +
  // 1.
  void colourrecord(int16_t c) {
    if (c != pencolour) {
      word(c + 32001);
      pencolour = c;
    }
  }
  // Fifty file units per pixel: 639 becomes 31950. The clamp keeps X + 1 and -X - 1 within a
  // 16-bit word.
  int16_t fileX(float x) const { return int16_t(clampto(nearest(double(x) * 50), 31999)); }
  int16_t fileY(float y) const {
    return int16_t(clampto(nearest(double(y) * double(fileyscale)), 23999));
  }

  // --- the raster --------------------------------------------------------
  void bit(long px, long py, int b, bool set) {
    if (px < 0 || px > 639 || py < 0 || py > 349) return;
    uint8_t& a = raster[py * 640 + px];
    a = set ? uint8_t(a | b) : uint8_t(a & ~b);
  }
  // In mode 4 a pixel holds two by two dots: X = 5, Y = 3 falls in pixel (2, 1), bit 2 * 1 + 1 =
  // 3. Otherwise it holds three dots one above another: Y = 7 falls in row 2, bit 1.
  void dot1(long X, long Y, bool set) {
    if (rastmode == 4)
      bit(X / 2, Y / 2, 1 << (2 * (X % 2) + (Y % 2)), set);
    else
      bit(X, Y / 3, 1 << (Y % 3), set);
  }
  void dot(long X, long Y, bool set) {
    dot1(X, Y, set);
    // Mode 5 thickens a dot downwards, possibly into the next pixel row: Y = 5 sets bit 2 of row 1
    // and bit 0 of row 2.
    if (rastmode == 5) dot1(X, Y + 1, set);
  }
  void rasterclear(int l, int t, int r, int b) {
    // Mode 5 squeezes the picture into 864 dot rows, three to a pixel, hence 288: screen row 100
    // becomes 100 * 288 / 349 = 82.
    if (rastmode == 5) {
      t = int(int32_t(t) * 288 / maxy);
      b = int(int32_t(b) * 288 / maxy);
    }
    for (int y = std::max(t, 0); y <= std::min(b, 349); ++y)
      for (int x = std::max(l, 0); x <= std::min(r, 639); ++x) raster[y * 640 + x] = 0;
  }

  // --- page --------------------------------------------------------------
  void page(int16_t mode, int16_t background) {
    (void)background;
    // Only the flag is reset. It keeps region from blanking the edges of a window of the previous
    // page.
    for (win& x : w) x.opened = false;
    outmode = 0;
    // Restored first, because an earlier raster page may have lowered it to 349.
    maxy = nativemaxy;
    rastmode = 0;
    if (mode >= 1 && mode <= 3) outmode = 1, rastmode = int16_t(mode + 2);
    if (mode == 8) outmode = 2;
    // No raster on a 200-row adapter. rastmode stays set, but the drawing methods test outmode
    // before using it.
    if (nativemaxy == 199 && outmode == 1) outmode = 0;
    // The raster has 350 rows whatever the adapter, so the screen copy takes the same height.
    if (outmode == 1) maxy = 349;
    int m = maxy == 199 ? 2 : maxy == 349 ? 9 : 12;
    screenops.push_back([m] { scrmode(m); });
    std::fill(raster.begin(), raster.end(), 0);  // a mode switch clears every page
    if (outmode == 2) {
      fileopened = true;
      file.clear();
      // Colour and position are forgotten so that the new file does not rely on records of the old
      // one.
      pencolour = -1;
      penx = -1;
      word(maxy);
      file += char(uint8_t(fontcode));
      // Maps the last row to 23950, under the limit of 23999 in fileY. It is rounded to a single
      // here, and the later products use that rounded value.
      fileyscale = float(23950.0 / maxy);
    }
  }

  // --- output stage ------------------------------------------------------
  void pointout(float x, float y, int16_t col) {
    long sx = fix(x), sy = fix(y);
    // Captured by value, since the call runs long after these locals are gone.
    screenops.push_back([=] { pixset(int(sx), int(sy), col); });
    if (outmode == 0) return;
    if (outmode == 2) {
      colourrecord(col);
      int16_t X = fileX(x), Y = fileY(y);
      // A point is a move and a draw to the same place, with the move left out when the pen is
      // already there. The extra 1 makes a move word negative even for X = 0.
      if (X != penx || Y != peny) word(-X - 1), word(Y + 1);
      word(X + 1), word(Y + 1);
      penx = X, peny = Y;
      return;
    }
    long DX = rastmode == 4 ? fix(double(x) * 2) : fix(x);
    long DY = rastmode == 3   ? fix(double(y) * 3)
              : rastmode == 4 ? fix(double(y) * 2)
                              : fix(double(y) / maxy * 864);
    dot(DX, DY, col > 0);
  }

  // For mode 5 the factor is rounded to a single before multiplying, while pointout divides by
  // maxy first. The two can land on different dots, so do not merge them.
  std::pair<long, long> segdot(float x, float y) const {
    if (rastmode == 3) return {fix(x), fix(double(y) * 3)};
    if (rastmode == 4) return {fix(double(x) * 2), fix(double(y) * 2)};
    float f = float(864.0 / maxy);
    return {fix(x), fix(double(y) * double(f))};
  }

  // The squared distance is enough for comparing. Rounding it to a single can make two nearly
  // equal distances the same, in which case segout keeps the order of the ends.
  static float dist(int16_t px, int16_t py, int16_t X, int16_t Y) {
    int16_t dx = int16_t(px - X), dy = int16_t(py - Y);
    return float(double(dx) * dx + double(dy) * dy);
  }

  void segout(float x1, float y1, float x2, float y2, int16_t col) {
    long a = fix(x1), b = fix(y1), c = fix(x2), d = fix(y2);
    screenops.push_back([=] { drawline(double(a), double(b), double(c), double(d), col); });
    if (outmode == 0) return;
    if (outmode == 2) {
      colourrecord(col);
      int16_t X1 = fileX(x1), Y1 = fileY(y1), X2 = fileX(x2), Y2 = fileY(y2);
      float d1 = dist(penx, peny, X1, Y1);
      // With the pen on the first end, the draw record alone is enough. Otherwise the nearer end
      // becomes the start, and a move is written unless the pen is on it: from (100, 100), the
      // line (300, 100)-(100, 100) is turned round and written as just 301, 101.
      if (d1 != 0) {
        float d2 = dist(penx, peny, X2, Y2);
        if (d2 < d1) std::swap(X1, X2), std::swap(Y1, Y2);
        if (d2 != 0) word(-X1 - 1), word(Y1 + 1);
      }
      word(X2 + 1), word(Y2 + 1);
      penx = X2, peny = Y2;
      return;
    }
    auto [DX1, DY1] = segdot(x1, y1);
    auto [DX2, DY2] = segdot(x2, y2);
    // Ends on the same dot must leave here: ax would be 0 and the loop on e below would never
    // finish. The pixel call of pointout is queued after the line call above.
    if (DX1 == DX2 && DY1 == DY2) {
      pointout(x2, y2, col);
      return;
    }
    long cx = DX1, cy = DY1, ax = std::labs(DX2 - DX1), ay = std::labs(DY2 - DY1);
    long sx = (DX2 > DX1) - (DX2 < DX1), sy = (DY2 > DY1) - (DY2 < DY1);
    bool steep = false;
    // ax becomes the longer side, the one stepped on each pass; steep records that this is now the
    // vertical one.
    if (ax < ay) std::swap(ax, ay), steep = true;
    long e = 2 * ay - ax;
    // Both ends are drawn, ax + 1 dots in all. From (0, 0) to (4, 2), e starts at 0 and the dots
    // are (0, 0), (1, 1), (2, 1), (3, 2), (4, 2).
    for (long i = 0; i <= ax; ++i) {
      dot(cx, cy, col != 0);
      while (e >= 0) {
        if (steep)
          cx += sx;
        else
          cy += sy;
        e -= 2 * ax;
      }
      if (steep)
        cy += sy;
      else
        cx += sx;
      e += 2 * ay;
    }
  }

  // --- windows -----------------------------------------------------------
  void equalscale(float& xmax, float& xmin, float& ymin, float& ymax, int16_t right, int16_t left,
                  int16_t bottom, int16_t top) const {
    double dx = double(xmax) - xmin, dy = double(ymax) - ymin;
    // The y range that looks as long as one unit of x, corrected for pixel shape by 480 / maxy. A
    // window 400 by 200 pixels with maxy 479 gives about 0.501, so ranges of 10 by 10 become about
    // 20 by 10. A range is widened, never cut.
    double k = 480.0 * (bottom - top) / (double(right - left) * maxy);
    if (k * dx < dy)
      dx = dy / k;
    else
      dy = k * dx;
    // Both centres are taken before the limits are overwritten, as the new limits are laid out
    // around them.
    double cx = (double(xmax) + xmin) * 0.5, cy = (double(ymin) + ymax) * 0.5;
    xmax = float(cx + dx * 0.5);
    xmin = float(cx - dx * 0.5);
    ymin = float(cy - dy * 0.5);
    ymax = float(cy + dy * 0.5);
  }

  // Only calls that raise no fault.
  void region(int16_t n, int16_t xa, int16_t xb, int16_t ya, int16_t yb, float xmin, float xmax,
              float ymin, float ymax, int16_t opt) {
    win& r = w[n];
    // An open window is blanked at its old edges, unless option 16 keeps it. This has to come
    // before the record is overwritten; the picture file gets nothing for it.
    if (r.opened && !(opt & 16)) {
      int l = r.left, t = r.top, rr = r.right, b = r.bottom;
      screenops.push_back([=] { fillbox(l, t, rr, b, 0); });
      if (outmode == 1) rasterclear(l, t, rr, b);
    }
    r.opened = true;
    int16_t left = std::min(xa, xb), right = std::max(xa, xb);
    int16_t top = std::min(ya, yb), bottom = std::max(ya, yb);
    // An edge off the screen is replaced by an inset one, not cut at the border. The bottom leaves
    // room for a text line: 349 - 16 - 1 = 332.
    if (left < 0) left = 5;
    if (right > 639) right = 634;
    if (top < 0) top = 5;
    if (bottom > maxy) bottom = int16_t(maxy - charheight - 1);
    if (opt & 1) screenops.push_back([=] { fillbox(left, top, right, bottom, 0); });
    if (outmode == 1 && (opt & 1)) rasterclear(left, top, right, bottom);
    // The frame is given in pixels and goes through segout, so it reaches the file or raster too.
    // The order of the sides affects the file, since segout picks its start from the pen position.
    if (opt & 2) {
      segout(left, bottom, right, bottom, 1);
      segout(left, top, left, bottom, 1);
      segout(left, top, right, top, 1);
      segout(right, top, right, bottom, 1);
    }
    if (opt & 4) equalscale(xmax, xmin, ymin, ymax, right, left, bottom, top);
    r.left = left, r.top = top, r.right = right, r.bottom = bottom;
    r.xmin = xmin, r.xmax = xmax, r.ymin = ymin, r.ymax = ymax;
    // Pixels per unit. For 0 to 10 between columns 100 and 300 the scale is 20 and the offset (100
    // - 10 * 20 + 300) / 2 = 100. Using both edges in the offset shares the rounding error of the
    // scale between them.
    r.xscale = float(double(right - left) / (double(xmax) - double(xmin)));
    r.xoff = float((double(left) - (double(xmin) + double(xmax)) * double(r.xscale) + right) * 0.5);
    r.yscale = float(double(top - bottom) / (double(ymax) - double(ymin)));
    r.yoff = float((double(top) - (double(ymax) + double(ymin)) * double(r.yscale) + bottom) * 0.5);
  }

  // --- lines and points --------------------------------------------------
  static float lerp(float t, float a, float b) { return float(double(t) * a + (1.0 - t) * b); }

  bool clip(const win& r, float& x1, float& y1, float& x2, float& y2) const {
    // Ordering the ends by y lets one test per limit do, and x moves along with y.
    if (y1 > y2) std::swap(x1, x2), std::swap(y1, y2);
    if (!(y2 <= r.ymax && y1 >= r.ymin)) {
      // A line partly outside that merely touches a limit is dropped, while one lying wholly on
      // the limit passed the test above. Past this point y1 < y2, so the divisions are sound.
      if (y1 >= r.ymax || y2 <= r.ymin) return false;
      // t is the weight of the first end. From (0, 0) to (10, 10) with ymax 5 it is (5 - 10) / (0
      // - 10) = 0.5, so x2 becomes 5.
      float t = float((double(r.ymax) - y2) / (double(y1) - y2));
      if (t > 0 && t < 1) x2 = lerp(t, x1, x2), y2 = r.ymax;
      // Worked out afresh from the second end as just moved; doing the two cuts in another order
      // could round differently.
      t = float((double(r.ymin) - y2) / (double(y1) - y2));
      if (t > 0 && t < 1) x1 = lerp(t, x1, x2), y1 = r.ymin;
    }
    // The ends come out ordered by x, so segout gets the left end first whatever the caller's
    // order was.
    if (x1 > x2) std::swap(x1, x2), std::swap(y1, y2);
    if (!(x1 >= r.xmin && x2 <= r.xmax)) {
      if (x1 >= r.xmax || x2 <= r.xmin) return false;
      float t = float((double(r.xmin) - x2) / (double(x1) - x2));
      if (t > 0 && t < 1) y1 = lerp(t, y1, y2), x1 = r.xmin;
      t = float((double(r.xmax) - x2) / (double(x1) - x2));
      if (t > 0 && t < 1) y2 = lerp(t, y1, y2), x2 = r.xmax;
    }
    return true;
  }
  static float mapx(const win& r, float x) { return float(double(r.xoff) + double(r.xscale) * x); }
  static float mapy(const win& r, float y) { return float(double(r.yoff) + double(r.yscale) * y); }

  // The coordinates are copies, so clipping a segment does not disturb the points it shares with
  // its neighbours in lineo.
  void clipdraw(const win& r, float x1, float y1, float x2, float y2, int16_t col) {
    if (!clip(r, x1, y1, x2, y2)) return;
    segout(mapx(r, x1), mapy(r, y1), mapx(r, x2), mapy(r, y2), col);
  }

  void ln(int16_t n, float x1, float y1, float x2, float y2, int16_t colour) {
    clipdraw(w[n], x1, y1, x2, y2, norm(colour));
  }

  // Indexes run from first to last inclusive. 1 and 4 draw three segments; a minus on either index
  // draws four separate points instead.
  void lineo(int16_t n, int16_t& first, int16_t& last, const float* xs, const float* ys,
             int16_t colour) {
    const win& r = w[n];
    int16_t col = norm(colour);
    if (std::abs(first) >= std::abs(last)) return;
    if (first < 0 || last < 0) {
      // Written back through the references, so the caller sees the signs removed.
      first = int16_t(std::abs(first)), last = int16_t(std::abs(last));
      for (int k = first; k <= last; ++k)
        if (r.xmin < xs[k] && xs[k] < r.xmax && r.ymin < ys[k] && ys[k] < r.ymax)
          pointout(mapx(r, xs[k]), mapy(r, ys[k]), col);
      return;
    }
    // Segments are clipped one by one, so a curve may leave the window and come back.
    for (int k = first + 1; k <= last; ++k) clipdraw(r, xs[k - 1], ys[k - 1], xs[k], ys[k], col);
  }

  void psetmat(int16_t n, float x, float y, int16_t colour) {
    const win& r = w[n];
    int16_t col = norm(colour);
    float px = float(double(r.xscale) * x + r.xoff), py = float(double(r.yscale) * y + r.yoff);
    // Tested in pixels with the edges included, whereas the points of lineo must lie strictly
    // within the value range.
    if (r.left <= px && px <= r.right && r.top <= py && py <= r.bottom) pointout(px, py, col);
  }

  // Maps without testing the window or drawing. A mapped 99.99999999 becomes the single 100 and
  // gives pixel 100, not 99.
  std::pair<long, long> matpic(int16_t n, float x, float y) const {
    const win& r = w[n];
    // Computed in single precision: the mapped value is a single before FIX.
    return {fix(float(double(r.xscale) * x + r.xoff)), fix(float(double(r.yscale) * y + r.yoff))};
  }

  // --- text --------------------------------------------------------------
  // The cell's glyph rows, one byte per pixel row (bit 7 leftmost).
  std::vector<uint8_t> glyphrows(int ch) const {
    // The tables start at code 32, so control codes borrow the glyph of the blank.
    int g = ch < 32 ? 0 : ch - 32;
    std::vector<uint8_t> rows;
    if (fontcode == 2)
      for (int k = 0; k < 16; ++k) rows.push_back(font16[16 * g + k]);
    else
      for (int k = 0; k < 8; ++k) {
        rows.push_back(font8[8 * g + k]);
        // Each row is repeated, making an 8-row glyph 16 rows high.
        if (fontcode == 1) rows.push_back(font8[8 * g + k]);
      }
    return rows;
  }

  void symbol(const std::string& text, int16_t x, int16_t y, int16_t op, int16_t colour) {
    int16_t y2 = y;
    // Mode 5 moves the text to its squeezed row, 175 to 144, but the glyph keeps its full height.
    if (outmode == 1 && rastmode == 5) y2 = int16_t(std::trunc(double(y) / maxy * 288));
    // With 16-row cells and maxy 349 the last row accepted is 334, whose cell ends exactly on row
    // 349. Leaving here also writes no colour record.
    if (y < 0 || y > maxy - charheight + 1 || text.empty()) return;
    int16_t Y = 0;
    if (outmode == 2) {
      colourrecord(colour);
      // Both words of a text record are negative, unlike a move, whose second word is positive.
      // Row 0 gives -1.
      Y = int16_t(nearest(-double(fileyscale) * y - 1));
      // Text leaves the pen position unknown, so the next line or point must write its move.
      penx = -1;
      op = 2;
    }
    static const int action[5] = {2, 3, 0, 4, 1};
    int cx = x - 8;
    for (unsigned char ch : text) {
      // Advanced before the tests, so a character that is skipped still takes up its cell.
      cx += 8;
      // A cell is drawn whole or not at all; 632 + 7 is the last column.
      if (cx < 0 || cx > 632) continue;
      // Blanks and control codes get no file record, yet they are still put on the screen.
      if (outmode == 2 && ch > 32) {
        word(-(50 * cx + 1));
        word(Y);
        file += char(ch);
      }
      std::vector<uint8_t> rows = glyphrows(ch);
      int planes = fontcode == 0 ? 1 : 4;
      // Four header bytes hold width and height, then come the rows, plane by plane within a row.
      // Colour 5 puts the glyph into planes 0 and 2 and leaves the others 0.
      pixelblock blk(4 + rows.size() * planes, 0);
      blk[0] = 8, blk[2] = uint8_t(rows.size());
      for (std::size_t r = 0; r < rows.size(); ++r)
        for (int p = 0; p < planes; ++p) {
          bool on = planes == 1 ? colour != 0 : (colour >> p) & 1;
          blk[4 + r * planes + p] = on ? rows[r] : 0;
        }
      // Translates op into the block action; the switch below applies the same action to the
      // raster. A file page has set op to 2, which gives action 0, merging by OR.
      int act = action[op], px = cx, py = y;
      screenops.push_back([=] { blockput(px, py, blk, act); });
      if (outmode == 1) {
        for (std::size_t r = 0; r < rows.size(); ++r)
          for (int b = 0; b < 8; ++b) {
            // Pixels outside the glyph count as 0 and still take part, so actions 1, 2 and 3
            // change the whole cell and not just the letter.
            uint8_t g = (rows[r] >> (7 - b)) & 1 ? uint8_t(colour & 15) : 0;
            uint8_t& a = raster[(y2 + r) * 640 + cx + b];
            switch (act) {
              case 0: a |= g; break;
              case 1: a &= g; break;
              case 2: a = uint8_t(~g & 15); break;
              case 3: a = g; break;
              case 4: a ^= g; break;
            }
          }
      }
    }
  }
};

}  // namespace model
