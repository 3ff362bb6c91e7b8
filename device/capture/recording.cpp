// Recordings: the screen as the adapter shows it, as attribute bytes and the 16
// colours they show, handed to the GIF recorder at every present.
#include "device/capture/recording.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "device/screen/display.h"
#include "device/system/ends.h"
#include "device/capture/gifrecord.h"
#include "device/system/settings.h"
#include "device/screen/textfont.h"

static gifrecorder recorder;
static double (*paceclock)() = nullptr;
static std::vector<uint8_t> cells;  // text mode drawn as attribute bytes

void recordclock(double (*seconds)()) { paceclock = seconds; }
static double now() { return paceclock ? paceclock() : 0; }

bool recording() { return recorder.recording(); }

// The one line of a recording that failed, as a shot's: "recording FILE not written: WHY".
static void said(const std::string& why) {
  std::fprintf(stderr, "recording %s not written: %s\n", recorder.file().c_str(), why.c_str());
  std::fflush(stderr);
}

static void stop() {
  std::string why;
  if (!recorder.stop(now(), why)) said(why);
  changetracking(false);
}

void recordfinish() {
  if (recorder.recording()) stop();
}

static void start(const std::string& file) {
  std::string why;
  if (!recorder.start(file, why)) {
    std::fprintf(stderr, "recording %s not written: %s\n", file.c_str(), why.c_str());
    std::fflush(stderr);
    return;
  }
}

// TOLM_RECORD that cannot be begun (a pipe that nobody reads, a device that
// takes no writes) is refused at start, as the text log is.
void recordrun(bool refuse) {
  static bool begun = false;
  if (begun) return;
  begun = true;
  const std::string& file = settings().record;
  if (file.empty()) return;
  std::string why;
  if (recorder.start(file, why)) return;
  if (refuse)
    progexit(exitcannotstart,
             "TOLM_RECORD must be a file to record the run in: " + file + " cannot be written: " + why);
  std::fprintf(stderr, "recording %s not written: %s\n", file.c_str(), why.c_str());
  std::fflush(stderr);
}

// The palette as colours, worked out again only when its registers or the mode change.
static const gifpalette& palette() {
  static gifpalette pal;
  static int32_t registers[16];
  static int mode = -1;
  if (mode != screen.mode || std::memcmp(registers, screen.palette, sizeof registers) != 0) {
    for (int a = 0; a < 16; ++a) pal[a] = attrrgb(a);
    std::memcpy(registers, screen.palette, sizeof registers);
    mode = screen.mode;
  }
  return pal;
}

void recordpresent() {
  if (!recorder.recording()) return;
  // The display counts what changed from the first frame on; when nothing
  // shown changed since the last frame, that frame is only shown longer.
  if (!screen.tracking) changetracking(true);
  if (recorder.begun() && screen.changedtop > screen.changedbottom) return;
  const uint8_t* px = screen.pages[screen.visible];
  int w = 640, h = screen.lastrow + 1;
  if (screen.mode == 0) {
    // The text cells in the 8x16 character set, each pixel its cell's
    // foreground or background attribute.
    h = 400;
    cells.resize(640 * 400);
    for (int r = 0; r < 25; ++r)
      for (int c = 0; c < 80; ++c) {
        const uint8_t* glyph = textfont[screen.chars[r][c]];
        uint8_t fg = screen.attrs[r][c] & 15, bg = (screen.attrs[r][c] >> 4) & 7;
        uint8_t* out = &cells[(r * 16) * 640 + c * 8];
        for (int y = 0; y < 16; ++y, out += 640)
          for (int x = 0; x < 8; ++x) out[x] = (glyph[y] << x) & 0x80 ? fg : bg;
      }
    px = cells.data();
  }
  // Only what the display says changed since the last frame is looked at (the
  // first frame of a recording is taken whole whatever it says).
  std::string why;
  if (!recorder.frame(px, w, h, palette(), now(), why, screen.changedtop, screen.changedbottom, screen.changedleft,
                      screen.changedright)) {
    said(why);
    changetracking(false);
  }
  changestaken();
}

void recordtoggle(const std::string& file) {
  if (recorder.recording()) {
    stop();
    return;
  }
  start(file);
  recordpresent();  // the picture on the screen now is the first frame
}
