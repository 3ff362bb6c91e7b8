// page: the start of a picture. Closes the windows and the picture file, asks
// (mode -1) or takes the output mode, sets the screen up with its background
// and prepares the second destination: the quality raster in display page 1
// or the picture-description file "temp.gi".
#include <string>

#include "device/screen/display.h"
#include "device/system/ends.h"
#include "device/system/files.h"
#include "device/host/keyboard.h"
#include "device/keys/keycodes.h"
#include "device/system/numtext.h"
#include "device/capture/raster.h"
#include "device/sound/sound.h"
#include "lib/texts.h"
#include "lib/tolm.h"
#include "lib/tolm_internal.h"

static void menutext(libtext text, int16_t x, int16_t y) {
  symbol(libtextof(text), x, y, textopaque, white);
}

// Wait for a key from "1" to highest; every key clicks, Ctrl+C ends the program.
// The comparison is byte-wise on the key text, so extended keys never match.
static std::string menukey(const char* click, char highest) {
  const std::string lo = "1", hi(1, highest);
  for (;;) {
    std::string k = keypoll();
    if (k.empty()) {
      keyidle();
      continue;
    }
    musplay(click);
    if (k == keytext(keyctrlc)) progend();
    if (k >= lo && k <= hi) return k;
  }
}

static int16_t menu() {
  switch (tolm.screentype) {
    case screencga: scrmode(screencga); break;
    case screenega:
      scrmode(screenega);
      txtcolor(white, blue);
      break;
    case screenvga:
      scrmode(screenvga);
      palset(black, 40 * 65536);  // dark blue
      break;
  }
  scrclear();
  menutext(modetitletext, 90, 10);
  menutext(modeline1text, 190, 30);
  menutext(modeline2text, 190, 50);
  bool quality = tolm.screentype != screencga;
  if (quality) menutext(modeline3text, 190, 70);
  std::string k = menukey("L64N55", quality ? '3' : '2');
  if (k == "1") return modescreen;
  if (k == "2") return modefile;
  menutext(formattitletext, 90, 120);
  menutext(formatline1text, 190, 140);
  menutext(formatline2text, 190, 160);
  menutext(formatline3text, 190, 180);
  return static_cast<int16_t>(menukey("N55", '3')[0] - '0');
}

// Palette attribute 0 shows the background (rgbRGB: strong bits 0-2, weak 3-5).
// An attribute whose default colour equals the background is blacked out, so
// that drawing in it stays visible.
static void background(int16_t bg) {
  if (tolm.maxy == vgamaxy) {
    auto bit = [bg](int n) { return (bg >> n) & 1; };
    int32_t blue = 48 * bit(0) + 15 * bit(3);
    int32_t green = 48 * bit(1) + 15 * bit(4);
    int32_t red = 48 * bit(2) + 15 * bit(5);
    palset(0, 65536 * blue + 256 * green + red);
  } else {
    palset(0, bg & 63);
  }
  int strong = bg & 7, weak = bg & 56;
  if (strong != 0 && weak == 0) palset(strong, 0);
  if (weak != 0 && weak / 8 == strong) palset(strong + 8, 0);
}

static void screensetup(int16_t bg) {
  switch (tolm.maxy) {
    case egamaxy:
      scrmode(screenega, 0);
      background(bg);
      break;
    case vgamaxy:
      scrmode(screenvga);
      background(bg);
      break;
    case cgamaxy: scrmode(screencga, 0); break;
  }
  fillbox(0, 0, 639, tolm.maxy, black);
}

static void openpicturefile() {
  tolm.picchan = static_cast<int16_t>(filefree());
  fileopen(tolm.picfile, tolm.picchan);
  tolm.pencolour = -1;
  tolm.penx = -1;
  fileput(tolm.picchan, intbytes(tolm.maxy));
  fileput(tolm.picchan, std::string(1, static_cast<char>(tolm.fontcode)));
  tolm.fileyscale = static_cast<float>(23950.0 / tolm.maxy);
}

void page(int16_t& mode, const int16_t& bg) {
  for (windowrecord& w : windows) w.opened = 0;
  if (tolm.picchan > 0) {
    fileclose(tolm.picchan);
    tolm.picchan = 0;
  }
  tolm.outmode = 0;
  tolm.maxy = tolm.nativemaxy;
  if (mode == modeask) mode = menu();

  int16_t outmode = 0, rastmode = 0;
  switch (mode) {
    case modescreen: break;
    case modemedium: case modesmall: case modeproportional:
      outmode = 1;
      rastmode = static_cast<int16_t>(mode + 2);
      break;
    case modefile: outmode = 2; break;
    default: liberror(oppage, unsupportedmode);
  }
  if (tolm.screentype == screencga && outmode == 1) outmode = 0;  // no second page on CGA
  if (outmode == 1) tolm.maxy = egamaxy;
  tolm.outmode = outmode;
  tolm.rastmode = rastmode;
  rasterlayout(outmode == 1 ? rastmode : 0);

  screensetup(bg);
  if (outmode == 1) {
    scrpages(1, 0);
    scrclear();  // the quality raster starts with every dot cleared
    scrpages(0);
  }
  if (outmode == 2) openpicturefile();
}
