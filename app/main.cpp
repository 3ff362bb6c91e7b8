// minsurf: the surface of revolution of least area between two circles, found
// by Euler's broken lines and the Hooke-Jeeves search, animated as it goes.
//
// The run is a loop over the title screen with its dialogs, the search picture
// and the result screen. It ends only by the user's answers (an empty or
// non-positive number of variables, a zero coordinate, Esc in a choice, during
// the search or on the result screen), by Ctrl+Break between its steps, or by
// a fault the library reports. Its options come first: each sets a setting
// (device/system/options.h), --help and --version answer and end.
#include <string>

#include "app/search.h"
#include "app/state.h"
#include "app/title.h"
#include "device/system/ends.h"
#include "device/system/options.h"
#include "lib/tolm.h"

int main(int argc, char** argv) {
  programoptions(argc, argv);  // none: the settings as the environment has them
  const int16_t quiet = 1;
  grabin(screenvga, "", font8x16, quiet);
  textN = std::string(1, '2');
  for (;;) {
    titlescreen();
    asknumber();
    askendpoint();
    askreplay();
    askshape();
    breakcheck();
    searchsetup(N, X1, Y1, replayAll, initialShape);  // from the answers: the initial point
    hookeJeeves();  // converged (the result screen let us go on) or abandoned by a key
  }
}
