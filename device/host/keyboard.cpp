// The program's side of the keyboard: polling and waiting. Each turn gives the
// host its time (present, pace, window events) and lets a key script type.
#include "device/host/keyboard.h"

#include "device/system/ends.h"
#include "device/host/host.h"
#include "device/host/keyscript.h"

// Each poll shows a newly drawn state (at the pace) and lets a script type one
// key. Keys already waiting are handed out at once, never held by the pace.
std::string keypollturn() {
  hostpoll(keywaiting());
  keyscriptrelease();
  return keytake();
}

// The program waits for a key: {wait} and {shot} steps of a script are passed now,
// and Ctrl+Break and the signals are taken at once.
// With the script used up and no window to type in, nothing can come any more:
// a Ctrl+Break it typed last still ends the program as Ctrl+Break does.
void keyidle() {
  hostidle();
  breakcheck();  // Ctrl+Break or a signal while waiting ends the program now
  if (keywaiting()) return;
  keyscriptidle();
  if (keyscriptdone() && hostheadless()) {
    breakcheck();
    progexit(exitscriptended, "key script ended");
  }
}

std::string keywait() {
  std::string k;
  while ((k = keypoll()).empty()) keyidle();
  return k;
}
