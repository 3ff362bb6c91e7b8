// The library's error report: a text-mode screen naming the operation and the
// reason, a key, and the program stops.
#include <string>

#include "device/screen/display.h"
#include "device/system/ends.h"
#include "device/host/keyboard.h"
#include "device/host/speech.h"
#include "device/sound/sound.h"
#include "lib/texts.h"
#include "lib/tolm_internal.h"

// Operation codes oppage..oplineo: the public operations' names.
static const char* const operationnames[oplineo + 1] = {
    nullptr, "page", "region", "editlin", "symbol", "grabin", "ln",
    "matpic", "psetmat", "abcissa", "ordinata", "lineo",
};
static std::string operationname(int16_t operation) {
  if (operation >= oppage && operation <= oplineo) return operationnames[operation];
  return libtextof(unknownoperationtext);
}

// Reason codes beyond the table are never passed; they read as unknown.
static std::string reasontext(int16_t reason) {
  if (reason >= unsupportedmode && reason <= badfileoptions)
    return libtextof(static_cast<libtext>(unsupportedmodetext + (reason - unsupportedmode)));
  return libtextof(unknownoperationtext);
}

// Keys typed before the report was shown must not dismiss it.
static void drainkeys() {
  while (!keypoll().empty()) {
  }
}

void liberror(int16_t operation, int16_t reason) {
  beep();
  scrmode(0);
  beep();
  txtcolor(-1, 0);
  scrclear();
  txtcolor(15, 1);
  txtout("TOLM v.7.0");
  txtcolor(12, 0);
  txtpos(5, centredat(headlinetext, 28, 1));  // placed to look centred
  txtout(libtextof(headlinetext));
  beep();
  txtpos(7, 2);
  txtcolor(4);
  txtout(libtextof(operationlabeltext));
  txtcolor(12);
  txtout(operationname(operation));
  txtpos(9, 2);
  txtcolor(4);
  txtout(libtextof(reasonlabeltext));
  txtcolor(12);
  txtout(reasontext(reason) + "!");
  txtcolor(10, 0);
  txtpos(24, 1);
  txtout("Press any key to stop");
  txtcolor(7, 0);
  hostsay(saying::report, std::string(libtextof(headlinetext)) + " " + libtextof(operationlabeltext) +
                              operationname(operation) + ". " + libtextof(reasonlabeltext) + reasontext(reason) +
                              "! Press any key to stop");
  drainkeys();
  keywait();
  progstop();
}
