// Snapshots of the screen into TOLM_SHOTS: NAME.png as the monitor shows the
// visible page, and in text mode NAME.txt with the text cells. Each file is
// written whole or not at all; one that cannot be is told on standard error.
#include "device/capture/shots.h"

#include "device/screen/display.h"
#include "device/screen/frame.h"
#include "device/capture/png.h"
#include "device/system/settings.h"
#include "device/capture/shotfile.h"

std::string hostshotpath(const std::string& file) {
  const std::string& d = settings().shots;
  if (d.empty()) return file;
  return d.back() == '/' ? d + file : d + "/" + file;
}

void hostshot(const std::string& name) {
  framepicture f;
  framerender(f);
  pngsave(hostshotpath(name + ".png"), f.width, f.height, f.pixels);
  if (screen.mode == 0) shotsave(hostshotpath(name + ".txt"), textscreenutf8());
}
