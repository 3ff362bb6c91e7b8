// The speaker: every music string the library plays, one after the other, with
// the note count of the background queue shown as it drains, then the beep.
// Ctrl+F8 mutes and unmutes. Any key ends it.
#include <string>

#include "device/system/options.h"
#include "device/screen/display.h"
#include "device/system/ends.h"
#include "device/host/host.h"
#include "device/host/keyboard.h"
#include "device/sound/sound.h"

static void line(int row, const std::string& text) {
  txtpos(row, 1);
  txtout(text);
  hostpresent();
}

static void play(int& row, const char* where, const char* music) {
  line(row, std::string(where) + ": " + music);
  musplay(music);
  while (musqueue() > 0) {
    txtpos(row, 60);
    txtout("left " + std::to_string(musqueue()) + "  ");
    keyidle();
  }
  txtpos(row, 60);
  txtout("done     ");
  ++row;
}

int main(int argc, char** argv) {
  aboutoptions(argc, argv,
               "usage: music [--help | --version]\n"
               "Every music string of the library, the background queue's note count as it\n"
               "drains, then the beep. Ctrl+F8 mutes. Any key ends it.\n",
               false);
  hoststart();
  scrmode(0);
  txtcolor(15, 1);
  line(1, "Music strings of the library");
  txtcolor(7, 0);
  int row = 3;
  play(row, "banner, first melody ", "T90O3MBL16GGGGGAL8BB<E>C<B>");
  play(row, "banner, second melody", "L16BBBBBAL8BB<L16DGBGD>P20");
  play(row, "banner, end          ", "T120");
  play(row, "editor, start        ", "T255MBMLL64");
  for (int i = 0; i < 5; ++i) play(row, "editor, key click    ", "N78");
  play(row, "editor, accepted     ", "MBL64N41N38N36N34T120");
  play(row, "output menu click    ", "L64N55");
  play(row, "format menu click    ", "N55");
  play(row, "foreground scale     ", "MFMNT120O3L8CDEFGAB>C");
  line(row + 1, "beep");
  beep();
  line(row + 3, "Press any key");
  keywait();
  progend();
}
