// fileends: a file of known bytes, then an end of the program chosen by key.
// The file "ends.bin" in the directory TEMP names gets every byte value 0..255,
// one fileput each, then 40000 bytes of (i * 7) mod 256 in pieces of 1000. Then
// keys: e ends (progend), s stops (progstop), o overflows (a run-time error);
// Ctrl+Break, an interrupt signal or the end of a key script end it as well.
#include <string>

#include "device/system/options.h"
#include "device/system/ends.h"
#include "device/system/files.h"
#include "device/host/host.h"
#include "device/host/keyboard.h"
#include "device/system/numtext.h"

int main(int argc, char** argv) {
  aboutoptions(argc, argv,
               "usage: fileends [--help | --version]\n"
               "Writes TEMP's ends.bin (every byte value, then 40000 more), then ends as a key\n"
               "chooses: e progend, s progstop, o overflow. Settings: the TOLM_* variables.\n",
               false);
  hoststart();
  std::string name = envget("TEMP") + "\\ends.bin";
  name.resize(std::max<std::size_t>(name.size(), 40), ' ');  // a blank-padded name field
  const int f = filefree();
  fileopen(name, f);
  for (int b = 0; b < 256; ++b) fileput(f, std::string(1, static_cast<char>(b)));
  for (int piece = 0; piece < 40; ++piece) {
    std::string s;
    for (int i = piece * 1000; i < (piece + 1) * 1000; ++i) s += static_cast<char>(i * 7 % 256);
    fileput(f, s);
  }
  for (;;) {
    breakcheck();
    std::string k = keypoll();
    if (k.empty()) keyidle();
    if (k == "e") progend();
    if (k == "s") progstop();
    if (k == "o") realint(1e6);
  }
}
