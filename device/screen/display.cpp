// The emulated display adapter: text mode 0 and the graphics modes 2, 9 and 12.
//
// A graphics page keeps one attribute byte per pixel; bit k of the byte is the
// pixel's bit in plane k, as on the EGA/VGA planar memory. Mode 2 uses bit 0 only.
#include "device/screen/display.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#if defined(__SSE2__) && defined(__x86_64__)
#include <emmintrin.h>
#endif

#include "device/screen/cp866.h"
#include "device/system/ends.h"
#include "device/system/settings.h"

displaystate screen;

// The adapter of TOLM_ADAPTER, until a test installs another.
static bool chosen = false;
static adapter installed = adapter::vga;

void setadapter(adapter a) {
  installed = a;
  chosen = true;
}

adapter currentadapter() {
  if (chosen) return installed;
  const std::string& a = settings().adapter;
  return a == "cga" ? adapter::cga : a == "ega" ? adapter::ega : adapter::vga;
}

[[noreturn]] static void illegal() { runerror("Illegal function call"); }

static bool graphics() { return screen.mode != 0; }
static int planes() { return screen.mode == 2 ? 1 : 4; }
static uint8_t* activepage() { return screen.pages[screen.active]; }
static bool onscreen(int x, int y) { return x >= 0 && x < 640 && y >= 0 && y <= screen.lastrow; }

// Something that shows changed everywhere (the mode, the page shown, the palette, text).
static void allcounted() {
  screen.changedtop = 0, screen.changedbottom = 479;
  std::fill(std::begin(screen.changedleft), std::end(screen.changedleft), int16_t(0));
  std::fill(std::begin(screen.changedright), std::end(screen.changedright), int16_t(639));
}

static void allchanged() {
  ++screen.generation;
  if (screen.tracking) allcounted();
}

// Pixels from..to of row y (on the screen) drawn on the page shown: counted in
// the account of the change, as they are.
static void counted(long y, long from, long to) {
  screen.changedtop = std::min(screen.changedtop, int(y));
  screen.changedbottom = std::max(screen.changedbottom, int(y));
  screen.changedleft[y] = std::min(screen.changedleft[y], int16_t(from));
  screen.changedright[y] = std::max(screen.changedright[y], int16_t(to));
}

// Something that shows may have changed in rows top..bottom, columns
// left..right (drawing on the visible page; text anywhere).
static void touched(int top = 0, int bottom = 479, int left = 0, int right = 639) {
  if (!graphics()) return allchanged();
  if (screen.active != screen.visible) return;
  ++screen.generation;
  if (!screen.tracking) return;
  top = std::max(top, 0), bottom = std::min(bottom, 479);
  left = std::max(left, 0), right = std::min(right, 639);
  if (top > bottom || left > right) return;
  for (int r = top; r <= bottom; ++r) counted(r, left, right);
}

// The glyphs that lie on each page as they were put, by the column of their
// left edge (x / 8), a few to a column, the latest first. A glyph is kept only
// while the last write into its cell was the put itself: every write forgets
// the glyphs whose cells it may reach. The action is idempotent (all but XOR),
// so the same put again would leave every pixel as it is.
namespace {
constexpr int glyphways = 4, glyphrowsmost = 16;
constexpr int16_t nonetop = INT16_MAX, nonebottom = INT16_MIN;  // the rows of no glyph
// One column's glyphs: where they lie (the rows of none: nonetop..nonebottom),
// and the rows of them all.
struct laidcolumn {
  int16_t x[glyphways], top[glyphways], bottom[glyphways];
  int16_t alltop, allbottom;
};
struct laidpage {
  laidcolumn column[80];
  uint64_t key[80][glyphways];  // place, size, ink and action (0: none, see glyphkey)
  uint8_t rows[80][glyphways][glyphrowsmost];  // the rows, zeros after the last
  // By bands of 16 rows, the pixel columns about every glyph that reached the
  // band since the page was last forgotten whole (none: left > right).
  int16_t bandleft[30], bandright[30];
};
laidpage laid[2];
bool remembering = true;

// The last run of glyphs (glyphrun) as it lies, while every one of its cells
// lies as it was put and is kept so: its page (-1: none), place, the key of its
// glyphs less the place, and each cell's rows. The same run put again there
// finds each cell that lies as it is to be put by its rows alone, as the
// glyphs kept would tell (a text drawn again and again changes in a cell or
// two). A write that may reach its cells, a page forgotten whole and a kept
// glyph of its cells given up for another all forget it.
struct laidrun {
  int page = -1;
  int x = 0, y = 0, n = 0, h = 0;
  uint64_t placeless = 0;
  uint8_t rows[80][glyphrowsmost];
};
laidrun lastrun;

// The last run forgotten if it lies on the active page and may reach into
// columns left..right, rows top..bottom.
void forgetrunin(int left, int right, int top, int bottom) {
  if (lastrun.page == screen.active && left <= lastrun.x + 8 * lastrun.n - 1 && right >= lastrun.x &&
      top <= lastrun.y + lastrun.h - 1 && bottom >= lastrun.y)
    lastrun.page = -1;
}

// A put left out where its glyph lies as it would be put: as such a put, it
// counts as drawn on the page shown, and nothing counts as changed.
void leftout() {
  if (screen.active == screen.visible) ++screen.generation;
}

// The key of a glyph at y, less its x (bits 1..10, added by each cell).
uint64_t glyphkey(int y, int count, int repeat, uint64_t ink, int action) {
  return 1 | uint64_t(y) << 11 | uint64_t(count) << 20 | uint64_t(repeat) << 25 | ink << 34 | uint64_t(action) << 38;
}

bool samerows(const uint8_t* kept, const uint8_t* rows, int count) {
  uint64_t a, b;
  if (count == 16) {
    uint64_t c, d;
    std::memcpy(&a, kept, 8), std::memcpy(&b, rows, 8);
    std::memcpy(&c, kept + 8, 8), std::memcpy(&d, rows + 8, 8);
    return ((a ^ b) | (c ^ d)) == 0;
  }
  if (count == 8) {
    std::memcpy(&a, kept, 8), std::memcpy(&b, rows, 8);
    return a == b;
  }
  return std::memcmp(kept, rows, count) == 0;
}

void forgetall(laidpage& g) {
  lastrun.page = -1;
  for (int c = 0; c < 80; ++c) {
    laidcolumn& col = g.column[c];
    for (int w = 0; w < glyphways; ++w) g.key[c][w] = 0, col.top[w] = nonetop, col.bottom[w] = nonebottom;
    col.alltop = nonetop, col.allbottom = nonebottom;
  }
  for (int b = 0; b < 30; ++b) g.bandleft[b] = INT16_MAX, g.bandright[b] = INT16_MIN;
}

const bool forgotten = (forgetall(laid[0]), forgetall(laid[1]), true);

// The glyphs whose cells reach into columns left..right, rows top..bottom, in
// columns from..to of the cells' left edges.
void forgetin(laidpage& g, int left, int right, int top, int bottom, int from, int to) {
  for (int c = from; c <= to; ++c) {
    laidcolumn& col = g.column[c];
    if (col.alltop > bottom || col.allbottom < top) continue;
    int16_t alltop = nonetop, allbottom = nonebottom;
    for (int w = 0; w < glyphways; ++w) {
      if (col.top[w] <= bottom && col.bottom[w] >= top && col.x[w] <= right && col.x[w] + 7 >= left) {
        g.key[c][w] = 0, col.top[w] = nonetop, col.bottom[w] = nonebottom;
      }
      alltop = std::min(alltop, col.top[w]), allbottom = std::max(allbottom, col.bottom[w]);
    }
    col.alltop = alltop, col.allbottom = allbottom;
  }
}
}  // namespace

// Pixels in columns left..right, rows top..bottom of the active page are
// written (or may be): the glyphs there are forgotten. Beside the columns
// about the glyphs of every band the write reaches, a test a band tells;
// nearer, the glyphs of the columns it reaches.
static inline void written(int left, int right, int top, int bottom) {
  laidpage& g = laid[screen.active];
  forgetrunin(left, right, top, bottom);
  const int firstband = std::max(top, 0) >> 4, lastband = std::min(bottom, 479) >> 4;
  bool beside = false;
  for (int b = firstband; b <= lastband; ++b) beside |= left <= g.bandright[b] && right >= g.bandleft[b];
  if (beside)
    forgetin(g, left, right, top, bottom, std::max(0, (std::max(left, 0) - 7) >> 3), std::min(79, right >> 3));
}

static void keepglyph(laidpage& g, uint64_t key, int x, int top, int bottom, const uint8_t* rows, int count) {
  const int c = x >> 3;
  laidcolumn& col = g.column[c];
  int e = 0;
  while (e < glyphways - 1 && g.key[c][e]) ++e;
  // The oldest goes when all are kept (and with it the last run, if it was one of its cells:
  // glyphs are kept on the active page).
  const int oldest = glyphways - 1;
  if (g.key[c][oldest]) forgetrunin(col.x[oldest], col.x[oldest] + 7, col.top[oldest], col.bottom[oldest]);
  for (int w = e; w > 0; --w) {
    g.key[c][w] = g.key[c][w - 1];
    std::memcpy(g.rows[c][w], g.rows[c][w - 1], glyphrowsmost);
    col.x[w] = col.x[w - 1], col.top[w] = col.top[w - 1], col.bottom[w] = col.bottom[w - 1];
  }
  g.key[c][0] = key;
  std::memset(g.rows[c][0], 0, glyphrowsmost);
  std::memcpy(g.rows[c][0], rows, count);
  col.x[0] = int16_t(x), col.top[0] = int16_t(top), col.bottom[0] = int16_t(bottom);
  col.alltop = nonetop, col.allbottom = nonebottom;
  for (int w = 0; w < glyphways; ++w)
    col.alltop = std::min(col.alltop, col.top[w]), col.allbottom = std::max(col.allbottom, col.bottom[w]);
  for (int b = top >> 4; b <= bottom >> 4; ++b)
    g.bandleft[b] = std::min(g.bandleft[b], int16_t(x)), g.bandright[b] = std::max(g.bandright[b], int16_t(x + 7));
}

void glyphsremembered(bool on) {
  remembering = on;
  pageswritten();
}

void pageswritten() {
  forgetall(laid[0]);
  forgetall(laid[1]);
}

void changestaken() {
  for (int r = std::max(screen.changedtop, 0); r <= std::min(screen.changedbottom, 479); ++r)
    screen.changedleft[r] = 640, screen.changedright[r] = -1;
  screen.changedtop = 480, screen.changedbottom = -1;
}

// (Nothing changes on the screen: its generation stays.)
void changetracking(bool on) {
  screen.tracking = on;
  allcounted();
  if (!on) changestaken();
}

// The default 16-colour palette: EGA colour numbers (rgbRGB, strong bits 0..2).
static const int32_t egadefault[16] = {0, 1, 2, 3, 4, 5, 20, 7, 56, 57, 58, 59, 60, 61, 62, 63};

// An EGA colour number as three 6-bit components: the strong bit is worth 42,
// the weak one 21.
static void egacomponents(int32_t ega, int& r, int& g, int& b) {
  b = 42 * (ega & 1) + 21 * ((ega >> 3) & 1);
  g = 42 * ((ega >> 1) & 1) + 21 * ((ega >> 4) & 1);
  r = 42 * ((ega >> 2) & 1) + 21 * ((ega >> 5) & 1);
}

// A VGA palette value: red + 256 green + 65536 blue, 6-bit components.
static int32_t vgavalue(int r, int g, int b) { return r + 256 * g + 65536 * b; }

static void paletteDefaults() {
  for (int i = 0; i < 16; ++i) {
    if (screen.mode == 12) {
      int r, g, b;
      egacomponents(egadefault[i], r, g, b);
      screen.palette[i] = vgavalue(r, g, b);
    } else {
      screen.palette[i] = egadefault[i];
    }
  }
}

static uint32_t rgb8(int r6, int g6, int b6) {
  auto up = [](int c) { return static_cast<uint32_t>((c * 255 + 31) / 63); };
  return up(r6) << 16 | up(g6) << 8 | up(b6);
}

uint32_t attrrgb(int attr) {
  attr &= 15;
  int r, g, b;
  if (screen.mode == 2) return attr ? 0xFFFFFF : 0x000000;
  if (screen.mode == 12) {
    int32_t v = screen.palette[attr];
    return rgb8(v & 63, (v >> 8) & 63, (v >> 16) & 63);
  }
  int32_t ega = screen.mode == 0 ? egadefault[attr] : screen.palette[attr];
  egacomponents(ega, r, g, b);
  return rgb8(r, g, b);
}

static int lastrowof(int mode) {
  switch (mode) {
    case 2: return 199;
    case 9: return 349;
    case 12: return 479;
    default: return 0;
  }
}

static bool adaptershows(int mode) {
  switch (mode) {
    case 0:
    case 2: return true;
    case 9: return currentadapter() != adapter::cga;
    case 12: return currentadapter() == adapter::vga;
    default: return false;
  }
}

bool scrmodetry(int mode) {
  if (mode != 0 && mode != 2 && mode != 9 && mode != 12) illegal();
  if (!adaptershows(mode)) return false;
  screen.mode = mode;
  screen.lastrow = lastrowof(mode);
  screen.active = screen.visible = 0;
  std::memset(screen.pages, 0, sizeof screen.pages);
  pageswritten();
  paletteDefaults();
  screen.foreground = mode == 2 ? 1 : 15;
  std::memset(screen.chars, ' ', sizeof screen.chars);
  std::memset(screen.attrs, 7, sizeof screen.attrs);
  screen.row = screen.col = 1;
  screen.textfg = 7;
  screen.textbg = 0;
  allchanged();
  return true;
}

// The program starts in text mode 0, as the operating system leaves the display.
static const bool booted = scrmodetry(0);

void scrmode(int mode, int) {
  if (!scrmodetry(mode)) illegal();
}

static int pagecount() { return screen.mode == 9 ? 2 : 1; }

void scrpages(int active, int visible) {
  if (active < 0 || active >= pagecount()) illegal();
  if (visible != -1 && (visible < 0 || visible >= pagecount())) illegal();
  screen.active = active;
  if (visible != -1 && visible != screen.visible) {
    screen.visible = visible;
    allchanged();
  }
}

void scrclear() {
  if (graphics()) {
    std::memset(activepage(), 0, sizeof screen.pages[0]);
    forgetall(laid[screen.active]);
  } else {
    std::memset(screen.chars, ' ', sizeof screen.chars);
    std::memset(screen.attrs, (screen.textbg << 4) | screen.textfg, sizeof screen.attrs);
    screen.row = screen.col = 1;
  }
  touched();
}

void txtcolor(int fg, int bg) {
  if (screen.mode == 0) {
    if (fg != -1 && (fg < 0 || fg > 15)) illegal();
    if (bg != -1 && (bg < 0 || bg > 7)) illegal();
    if (fg != -1) screen.textfg = fg;
    if (bg != -1) screen.textbg = bg;
    return;
  }
  if (fg != -1 && (fg < 0 || fg > 15)) illegal();
  if (fg != -1) screen.foreground = screen.mode == 2 ? (fg != 0) : fg;
  if (bg != -1 && screen.mode == 9) {
    if (bg < 0 || bg > 63) illegal();
    screen.palette[0] = bg;  // the background is palette register 0
    allchanged();
  }
}

static int textrows() { return screen.mode == 12 ? 30 : 25; }

void txtpos(int row, int col) {
  if (row < 1 || row > textrows() || col < 1 || col > 80) illegal();
  screen.row = row;
  screen.col = col;
}

static void textnewline() {
  screen.col = 1;
  if (screen.row < 25) {
    ++screen.row;
    return;
  }
  std::memmove(screen.chars[0], screen.chars[1], sizeof screen.chars - 80);
  std::memmove(screen.attrs[0], screen.attrs[1], sizeof screen.attrs - 80);
  std::memset(screen.chars[24], ' ', 80);
  std::memset(screen.attrs[24], (screen.textbg << 4) | screen.textfg, 80);
}

void txtout(const std::string& text) {
  if (graphics()) return;  // graphics screens get their text from the library's fonts
  for (unsigned char c : text) {
    if (c == 13) {  // carriage return
      screen.col = 1;
      continue;
    }
    if (c == 10) {  // line feed
      textnewline();
      continue;
    }
    if (screen.col > 80) textnewline();
    screen.chars[screen.row - 1][screen.col - 1] = c;
    screen.attrs[screen.row - 1][screen.col - 1] = static_cast<uint8_t>((screen.textbg << 4) | screen.textfg);
    ++screen.col;
  }
  allchanged();
}

// A colour argument as the attribute stored: -1 the foreground; modes 9 and 12
// take the low byte and count values above 15 as 15; mode 2 zero or one.
static uint8_t attribute(int colour) {
  if (colour == -1) return static_cast<uint8_t>(screen.foreground);
  if (screen.mode == 2) return colour != 0;
  int low = colour & 0xFF;
  return static_cast<uint8_t>(low > 15 ? 15 : low);
}

static void plot(int x, int y, uint8_t a) {
  if (onscreen(x, y)) activepage()[y * 640 + x] = a;
}

// Real coordinates round to the nearest pixel, halves to even (the default
// rounding mode); far-away values are held where they cannot overflow.
static long pixelcoord(double v) {
  if (std::isnan(v)) return 0;
  v = std::clamp(v, -1.0e6, 1.0e6);
#if defined(__SSE2__) && defined(__x86_64__)
  return _mm_cvtsd_si64(_mm_set_sd(v));  // lrint's own instruction, without the call
#else
  return std::lrint(v);
#endif
}

// Bresenham walk along the major axis from the end with the smaller x, both ends
// included. Step k of the walk (k = 0 at the first end) lies m = (2 d k + D - 1)
// div 2D minor steps away, D and d the major and minor extents, with the error
// term 2 d (k + 1) - D - 2 D m: so the walk can start at the first step that
// reaches the screen and stop after the last one, and a clipped line keeps
// exactly the pixels of the whole line. Counting, each row's own pixels are
// counted as changed (a line's box would count far more).
template <bool counting>
static void walkline(long x1, long y1, long x2, long y2, uint8_t a) {
  if (x1 > x2 || (x1 == x2 && y1 > y2)) {
    std::swap(x1, x2);
    std::swap(y1, y2);
  }
  uint8_t* page = activepage();
  const long last = screen.lastrow;
  long dx = x2 - x1, dy = std::labs(y2 - y1), sy = y2 >= y1 ? 1 : -1;
  if (dx >= dy) {
    long k0 = std::max(0L, -x1), k1 = std::min(dx, 639 - x1);
    if (k0 > k1) return;
    // m is 0 at the first end (2 d k + D - 1 < 2 D for k = 0).
    long m = k0 == 0 ? 0 : (2 * dy * k0 + dx - 1) / (2 * dx);
    long e = 2 * dy * (k0 + 1) - dx - 2 * dx * m, y = y1 + sy * m;
    long from = x1 + k0;  // where the row of y begins
    for (long x = x1 + k0; x <= x1 + k1; ++x) {  // every x on the screen: only y can leave it
      if (y >= 0 && y <= last) page[y * 640 + x] = a;
      if (e > 0) {
        if constexpr (counting)
          if (y >= 0 && y <= last) counted(y, from, x);
        from = x + 1;
        y += sy;
        e -= 2 * dx;
      }
      e += 2 * dy;
    }
    if constexpr (counting)
      if (y >= 0 && y <= last && from <= x1 + k1) counted(y, from, x1 + k1);
  } else {
    long k0 = std::max(0L, sy > 0 ? -y1 : y1 - last), k1 = std::min(dy, sy > 0 ? last - y1 : y1);
    if (k0 > k1) return;
    long m = k0 == 0 ? 0 : (2 * dx * k0 + dy - 1) / (2 * dy);
    long e = 2 * dx * (k0 + 1) - dy - 2 * dy * m, x = x1 + m;
    for (long i = k0, y = y1 + sy * k0; i <= k1; ++i, y += sy) {  // every y on the screen
      if (x >= 0 && x < 640) {
        page[y * 640 + x] = a;
        if constexpr (counting) counted(y, x, x);
      }
      if (e > 0) {
        ++x;
        e -= 2 * dy;
      }
      e += 2 * dx;
    }
  }
}

void drawline(double x1, double y1, double x2, double y2, int colour, int) {
  if (!graphics()) illegal();
  long xa = pixelcoord(x1), ya = pixelcoord(y1), xb = pixelcoord(x2), yb = pixelcoord(y2);
  auto at = [](long v, long last) { return int(std::clamp(v, -1L, last + 1)); };
  written(at(std::min(xa, xb), 639), at(std::max(xa, xb), 639), at(std::min(ya, yb), 479),
          at(std::max(ya, yb), 479));
  // As touched() would, less the box: the line counts its own pixels.
  const bool shown = screen.active == screen.visible;
  if (shown && screen.tracking)
    walkline<true>(xa, ya, xb, yb, attribute(colour));
  else
    walkline<false>(xa, ya, xb, yb, attribute(colour));
  if (shown) ++screen.generation;
}

static void hline(int x1, int x2, int y, uint8_t a) {
  if (y < 0 || y > screen.lastrow) return;
  x1 = std::max(x1, 0);
  x2 = std::min(x2, 639);
  if (x1 <= x2) std::memset(activepage() + y * 640 + x1, a, x2 - x1 + 1);
}

static void order(int& lo, int& hi) {
  if (lo > hi) std::swap(lo, hi);
}

void drawbox(int x1, int y1, int x2, int y2, int colour) {
  if (!graphics()) illegal();
  order(x1, x2);
  order(y1, y2);
  uint8_t a = attribute(colour);
  written(x1, x2, y1, y1);  // the four sides: what lies inside stays
  written(x1, x2, y2, y2);
  written(x1, x1, y1, y2);
  written(x2, x2, y1, y2);
  hline(x1, x2, y1, a);
  hline(x1, x2, y2, a);
  for (int y = std::max(y1, 0); y <= std::min(y2, screen.lastrow); ++y) {
    plot(x1, y, a);
    plot(x2, y, a);
  }
  touched(y1, y2, x1, x2);
}

void fillbox(int x1, int y1, int x2, int y2, int colour) {
  if (!graphics()) illegal();
  order(x1, x2);
  order(y1, y2);
  uint8_t a = attribute(colour);
  const int top = std::max(y1, 0), bottom = std::min(y2, screen.lastrow);
  written(x1, x2, top, bottom);
  if (x1 <= 0 && x2 >= 639) {  // whole rows: one run of bytes
    if (top <= bottom) std::memset(activepage() + top * 640, a, std::size_t(bottom - top + 1) * 640);
  } else {
    for (int y = top; y <= bottom; ++y) hline(x1, x2, y, a);
  }
  touched(top, bottom, x1, x2);
}

void pixset(int x, int y, int colour) {
  if (!graphics()) illegal();
  plot(x, y, attribute(colour));
  written(x, x, y, y);
  touched(y, y, x, x);
}

int pixget(int x, int y) {
  if (!graphics()) illegal();
  if (!onscreen(x, y)) return -1;
  return activepage()[y * 640 + x];
}

// Mode 12 registers hold 6-bit components; the other modes an EGA colour number.
static bool validcolourvalue(int32_t v) {
  if (screen.mode == 12)
    return v >= 0 && (v & 0xFF) <= 63 && ((v >> 8) & 0xFF) <= 63 && ((v >> 16) & 0xFF) <= 63 &&
           (v >> 24) == 0;
  return v >= 0 && v <= 63;
}

void palset(int attr, int32_t value) {
  if (attr < 0 || attr > 15) illegal();
  if (value == -1) return;
  if (!validcolourvalue(value)) illegal();
  screen.palette[attr] = value;
  allchanged();
}

std::size_t blocksize(int w, int h) {
  return 4 + static_cast<std::size_t>(h) * planes() * ((w + 7) / 8);
}

void blockget(int x1, int y1, int x2, int y2, pixelblock& dst) {
  if (!graphics()) illegal();
  order(x1, x2);
  order(y1, y2);
  if (!onscreen(x1, y1) || !onscreen(x2, y2)) illegal();
  int w = x2 - x1 + 1, h = y2 - y1 + 1, rowbytes = (w + 7) / 8;
  if (dst.size() < blocksize(w, h)) illegal();
  dst[0] = static_cast<uint8_t>(w & 0xFF);
  dst[1] = static_cast<uint8_t>(w >> 8);
  dst[2] = static_cast<uint8_t>(h & 0xFF);
  dst[3] = static_cast<uint8_t>(h >> 8);
  uint8_t* out = dst.data() + 4;
  for (int y = 0; y < h; ++y) {
    const uint8_t* src = activepage() + (y1 + y) * 640 + x1;
    for (int p = 0; p < planes(); ++p) {
      std::memset(out, 0, rowbytes);
      for (int x = 0; x < w; ++x)
        if (src[x] >> p & 1) out[x >> 3] |= static_cast<uint8_t>(0x80 >> (x & 7));
      out += rowbytes;
    }
  }
}

// The eight pixels of one block byte as the bytes of a word, one plane bit in
// bit 0 of each: byte j (in memory order) is pixel j, bit 7 - j of the block byte.
static const struct spreadtable {
  uint64_t word[256];
  spreadtable() {
    for (int b = 0; b < 256; ++b) {
      uint8_t pixels[8];
      for (int j = 0; j < 8; ++j) pixels[j] = static_cast<uint8_t>(b >> (7 - j) & 1);
      std::memcpy(&word[b], pixels, 8);
    }
  }
} spread;

// Eight page pixels combined with the block's bits of all planes: bits holds
// every plane's bit in its place, planemask the plane bits of every byte; the
// bits above the planes stay.
template <int action>
static uint64_t combine(uint64_t page, uint64_t bits, uint64_t planemask) {
  switch (action) {
    case 0: return page | bits;
    case 1: return page & (bits | ~planemask);
    case 2: return (page & ~planemask) | (~bits & planemask);
    case 3: return (page & ~planemask) | bits;
    default: return page ^ bits;
  }
}

// The block's rows on the page, eight pixels at a time; at the right edge only
// the pixels inside the block are written.
template <int action, int np>
static void putrows(uint8_t* dst, const uint8_t* in, int w, int h) {
  const uint64_t planemask = np == 1 ? 0x0101010101010101u : 0x0F0F0F0F0F0F0F0Fu;
  const int rowbytes = (w + 7) / 8, whole = w / 8, rest = w % 8;
  for (int r = 0; r < h; ++r, in += np * rowbytes, dst += 640) {
    for (int g = 0; g <= whole; ++g) {
      if (g == whole && rest == 0) break;
      uint64_t bits = 0;
      for (int p = 0; p < np; ++p) bits |= spread.word[in[p * rowbytes + g]] << p;
      uint64_t page = 0;
      if (g < whole) {
        std::memcpy(&page, dst + 8 * g, 8);
        page = combine<action>(page, bits, planemask);
        std::memcpy(dst + 8 * g, &page, 8);
      } else {
        std::memcpy(&page, dst + 8 * g, rest);
        page = combine<action>(page, bits, planemask);
        std::memcpy(dst + 8 * g, &page, rest);
      }
    }
  }
}

template <int np>
static void putrows(uint8_t* dst, const uint8_t* in, int w, int h, int action) {
  switch (action) {
    case 0: putrows<0, np>(dst, in, w, h); break;
    case 1: putrows<1, np>(dst, in, w, h); break;
    case 2: putrows<2, np>(dst, in, w, h); break;
    case 3: putrows<3, np>(dst, in, w, h); break;
    default: putrows<4, np>(dst, in, w, h); break;
  }
}

// The glyph's rows, eight pixels each: one spread of the row byte, times the
// ink, is every plane's bits at once. Returns the bits of the pixels that
// changed (0: none). The rows shown repeat times each, 1 or 2 as the fonts
// have it (0: any other, given).
template <int action, int repeats>
static uint64_t putglyphchanged(uint8_t* dst, const uint8_t* rows, int count, int repeat, uint64_t ink,
                                uint64_t planemask) {
  if constexpr (repeats != 0) repeat = repeats;
  uint64_t changed = 0;
  for (int r = 0; r < count; ++r) {
    const uint64_t bits = spread.word[rows[r]] * ink;
    for (int k = 0; k < repeat; ++k, dst += 640) {
      uint64_t was, page;
      std::memcpy(&was, dst, 8);
      page = combine<action>(was, bits, planemask);
      std::memcpy(dst, &page, 8);
      changed |= page ^ was;
    }
  }
  return changed;
}

template <int action>
static uint64_t putglyphchanged(uint8_t* dst, const uint8_t* rows, int count, int repeat, uint64_t ink,
                                uint64_t planemask) {
  switch (repeat) {
    case 1: return putglyphchanged<action, 1>(dst, rows, count, repeat, ink, planemask);
    case 2: return putglyphchanged<action, 2>(dst, rows, count, repeat, ink, planemask);
    default: return putglyphchanged<action, 0>(dst, rows, count, repeat, ink, planemask);
  }
}

// The glyph put, after what lay in its cell is forgotten (and the glyph kept,
// when it may be left out next time).
[[gnu::noinline]] static void glyphdraw(int x, int y, const uint8_t* rows, int count, int repeat, uint64_t in,
                                        int action, uint64_t key) {
  const int h = count * repeat;
  const uint64_t planemask = planes() == 1 ? 0x0101010101010101u : 0x0F0F0F0F0F0F0F0Fu;
  written(x, x + 7, y, y + h - 1);
  if (key) keepglyph(laid[screen.active], key, x, y, y + h - 1, rows, count);
  uint8_t* dst = activepage() + y * 640 + x;
  uint64_t changed;
  switch (action) {
    case 0: changed = putglyphchanged<0>(dst, rows, count, repeat, in, planemask); break;
    case 1: changed = putglyphchanged<1>(dst, rows, count, repeat, in, planemask); break;
    case 2: changed = putglyphchanged<2>(dst, rows, count, repeat, in, planemask); break;
    case 3: changed = putglyphchanged<3>(dst, rows, count, repeat, in, planemask); break;
    default: changed = putglyphchanged<4>(dst, rows, count, repeat, in, planemask); break;
  }
  // Text is mostly drawn again as it was: a glyph that changed nothing
  // counts nothing in the account of the change.
  if (changed == 0 && screen.tracking && screen.active == screen.visible) {
    ++screen.generation;
    return;
  }
  touched(y, y + h - 1, x, x + 7);
}

// The checks of a glyph's put at (x, y), h rows high.
static void glyphchecked(int x, int y, int h, int action) {
  if (!graphics() || action < 0 || action > 4) illegal();
  if (h != 0 && (x < 0 || y < 0 || x + 7 > 639 || y + h - 1 > screen.lastrow)) illegal();
}

// The key of glyphs of this size, ink and action at y, less the place (0:
// such glyphs are not kept, nor left out when put again as they lie).
static uint64_t keptkey(int y, int count, int repeat, uint64_t in, int action) {
  const bool kept = remembering && action != 4 && count > 0 && count <= glyphrowsmost && repeat > 0;
  return kept ? glyphkey(y, count, repeat, in, action) : 0;
}

static uint64_t inkof(int ink) { return static_cast<uint64_t>(ink & (planes() == 1 ? 1 : 15)); }

// One cell at (x, y), checked: left out where it lies as it would be put,
// else drawn.
static inline void glyphcell(int x, int y, const uint8_t* rows, int count, int repeat, uint64_t in, int action,
                             uint64_t placeless) {
  const uint64_t key = placeless ? placeless | uint64_t(x) << 1 : 0;
  if (key) {
    const laidpage& g = laid[screen.active];
    const int c = x >> 3;
    for (int w = 0; w < glyphways; ++w)
      if (g.key[c][w] == key && samerows(g.rows[c][w], rows, count)) return leftout();
  }
  glyphdraw(x, y, rows, count, repeat, in, action, key);
}

void glyphput(int x, int y, const uint8_t* rows, int count, int repeat, int ink, int action) {
  const int h = count * repeat;
  glyphchecked(x, y, h, action);
  if (h == 0) return;
  const uint64_t in = inkof(ink);
  glyphcell(x, y, rows, count, repeat, in, action, keptkey(y, count, repeat, in, action));
}

void glyphrun(int x, int y, const uint8_t* font, const uint8_t* codes, int n, int count, int repeat, int ink,
              int action) {
  if (n <= 0) return;
  const int h = count * repeat;
  glyphchecked(x, y, h, action);  // the first cell; the others differ only in x
  if (h == 0) return;
  const uint64_t in = inkof(ink), placeless = keptkey(y, count, repeat, in, action);
  // The cells of the last run, where this one is that run put again.
  const int lying = placeless && lastrun.page == screen.active && lastrun.x == x && lastrun.y == y &&
                            lastrun.placeless == placeless
                        ? std::min(n, lastrun.n)
                        : 0;
  lastrun.page = -1;
  for (int k = 0; k < n; ++k) {
    const int at = x + 8 * k;
    if (at + 7 > 639) illegal();  // as glyphput refuses the cell
    const uint8_t* rows = font + count * codes[k];
    if (k < lying && samerows(lastrun.rows[k], rows, count)) {
      leftout();
      continue;
    }
    glyphcell(at, y, rows, count, repeat, in, action, placeless);
    if (placeless) std::memcpy(lastrun.rows[k], rows, count);
  }
  if (placeless) lastrun.page = screen.active, lastrun.x = x, lastrun.y = y, lastrun.n = n, lastrun.h = h,
                 lastrun.placeless = placeless;
}

void blockput(int x, int y, const pixelblock& src, int action) {
  if (!graphics() || action < 0 || action > 4 || src.size() < 4) illegal();
  int w = src[0] | src[1] << 8, h = src[2] | src[3] << 8;
  if (w == 0 || h == 0) return;
  if (x < 0 || y < 0 || x + w - 1 > 639 || y + h - 1 > screen.lastrow) illegal();
  if (src.size() < blocksize(w, h)) illegal();
  uint8_t* dst = activepage() + y * 640 + x;
  written(x, x + w - 1, y, y + h - 1);
  if (planes() == 1) {
    putrows<1>(dst, src.data() + 4, w, h, action);
  } else {
    putrows<4>(dst, src.data() + 4, w, h, action);
  }
  touched(y, y + h - 1, x, x + w - 1);
}

std::string textscreenutf8() {
  std::string out;
  for (int r = 0; r < 25; ++r) {
    std::string line = cp866utf8(std::string_view(reinterpret_cast<const char*>(screen.chars[r]), 80), true);
    while (!line.empty() && line.back() == ' ') line.pop_back();
    out += line + "\n";
  }
  return out;
}

// The report of an end, written where the program's own texts go: on the text
// screen it is also what standard error shows; a graphics screen keeps its
// picture, and the report goes to standard error alone.
static std::string writereport(std::string_view report) {
  txtout("\r\n" + std::string(report));
  return screen.mode == 0 ? textscreenutf8() : std::string();
}
static const bool reportswritten = (atreport(writereport), true);
