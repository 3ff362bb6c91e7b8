// Snapshots of the screen into TOLM_SHOTS: NAME.png as the monitor shows the
// visible page, and in text mode NAME.txt with the text cells.
#include <cstdlib>
#include <fstream>

#include "device/cp866.h"
#include "device/display.h"
#include "device/frame.h"
#include "device/host.h"
#include "device/png.h"

std::string hostshotpath(const std::string& file) {
  const char* dir = std::getenv("TOLM_SHOTS");
  if (!dir || !*dir) return file;
  std::string d = dir;
  return d.back() == '/' ? d + file : d + "/" + file;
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

void hostshot(const std::string& name) {
  framepicture f;
  framerender(f);
  pngsave(hostshotpath(name + ".png"), f.width, f.height, f.pixels);
  if (screen.mode == 0) std::ofstream(hostshotpath(name + ".txt"), std::ios::binary) << textscreenutf8();
}
