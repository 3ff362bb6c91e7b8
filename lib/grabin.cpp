// grabin: the library's start. Chooses the graphics mode (detecting the adapter
// when asked), gives the library state its start values, works out the path of
// the picture file, shows the banner and returns to text mode 0.
#include <string>

#include "device/screen/display.h"
#include "device/system/files.h"
#include "device/host/keyboard.h"
#include "device/sound/sound.h"
#include "lib/banner.h"
#include "lib/tolm.h"
#include "lib/tolm_internal.h"

static void resetstate() {
  tolm.picchan = tolm.pencolour = tolm.penx = tolm.peny = -1;
  tolm.maxy = tolm.fontcode = tolm.nativemaxy = tolm.charheight = -1;
  tolm.outmode = tolm.rastmode = 0;
}

// The best mode the adapter shows: 12 (VGA), else 9 (EGA), else 2 (CGA).
static void detect() {
  for (int16_t type : {screenvga, screenega, screencga}) {
    tolm.screentype = type;
    if (scrmodetry(type)) return;
  }
  liberror(opgrabin, noadapter);
}

// "temp.gi" in the directory, or in TEMP when the directory is empty, or in the
// current directory when TEMP is empty too; kept as a 40-character field, and
// whole for the file itself, so that a deep folder never has its name cut into
// the name of some other file.
static void setpicpath(const std::string& directory) {
  std::string path;
  if (!directory.empty()) {
    path = directory + (directory.back() == '\\' ? "temp.gi" : "\\temp.gi");
  } else {
    const std::string temp = envget("TEMP");
    path = temp.empty() ? "temp.gi" : temp + "\\temp.gi";
  }
  tolm.picfile = path;
  path.resize(40, ' ');
  tolm.picpath = path;
}

// The adapter's own graphics mode and the banner's colours and font.
static void setmode() {
  switch (tolm.screentype) {
    case screencga:
      tolm.nativemaxy = cgamaxy;
      scrmode(screencga, 0);
      tolm.fontcode = 0;
      break;
    case screenega:
      tolm.nativemaxy = egamaxy;
      scrmode(screenega, 0);
      txtcolor(white, blue);
      tolm.fontcode = 2;
      break;
    case screenvga:
      tolm.nativemaxy = vgamaxy;
      scrmode(screenvga, 0);
      palset(black, 40 * 65536);  // blue 40 of 63, green and red 0
      tolm.fontcode = 1;
      break;
    default:
      liberror(opgrabin, badscreentype);
  }
}

// The text font: on the 16-colour screens font 0 (8x8 doubled) or 1 (8x16),
// 16-pixel cells; on the 200-row screen always 8x8 cells.
static void setfont(int16_t font) {
  if (tolm.maxy > cgamaxy) {
    tolm.fontcode = static_cast<int16_t>(font + 1);
    tolm.charheight = 16;
    if (font != (font & 1)) liberror(opgrabin, badfont);
  } else {
    tolm.fontcode = 0;
    tolm.charheight = 8;
  }
}

// One poll; with no key waiting and sound on, the second melody, and a wait
// until a key comes or at most one note is left to play.
static void pausebanner(int16_t quiet) {
  if (!keypoll().empty() || quiet != 0) return;
  musplay("L16BBBBBAL8BB<L16DGBGD>P20");
  bool busy;
  do {
    keyidle();
    busy = musqueue() > 1;
  } while (keypoll().empty() && busy);
}

int16_t grabin(const int16_t& screentype, const std::string& directory, const int16_t& font,
               const int16_t& quiet) {
  pixelblock block(162);
  resetstate();
  tolm.screentype = screentype;
  if (tolm.screentype == 0) detect();
  setpicpath(directory);
  const int16_t result = tolm.screentype;
  setmode();
  bannerdraw(block, quiet);
  setfont(font);
  for (auto& w : windows) w.opened = 0;
  pausebanner(quiet);
  musplay("T120");
  if (result == screenvga) palset(black, 0);
  if (result == screenega) txtcolor(white, black);
  scrmode(0);
  return result;
}
