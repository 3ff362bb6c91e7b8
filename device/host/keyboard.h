// Keyboard services: the program polls the keyboard buffer (keybuffer.h), which
// the host fills from window events or a key script.
//
// A key text is empty (no key), one byte (a character code) or two bytes: 0 and
// the scan code; keycodes.h names them.
#pragma once
#include <string>

#include "device/host/host.h"
#include "device/host/keyscript.h"
#include "device/keys/keybuffer.h"
#include "device/screen/display.h"
#include "device/system/ends.h"

// A poll with nothing to do, known inline: the host started and nothing drawn
// since its last present, no key waiting, no Ctrl+Break, no step of a script
// left; in a window, not the 16th quiet poll (that one asks whether the events
// are due). True counts the poll as hostpoll counts it: the full poll would
// have done just that and found no key.
inline bool keypollquiet() {
  if (screen.generation != hostquiet.shown || !keysquiet || !keyscriptquiet) return false;
  if (!hostquiet.windowed) return true;
  if ((hostquiet.polls + 1) % 16 == 0) return false;
  ++hostquiet.polls;
  return true;
}
// keypoll and a breakcheck after it both with nothing to do: no signal pending
// either. A search polls so after every evaluation.
inline bool pollquiet() { return !interruptpending() && keypollquiet(); }

std::string keypollturn();          // the whole poll: host, script, buffer
// Oldest waiting key, or "" at once; never waits.
inline std::string keypoll() { return keypollquiet() ? std::string() : keypollturn(); }
void keyidle();                     // one turn of a "wait for a key" loop: shows the screen,
                                    // sleeps a little, releases {wait} keys of a script
std::string keywait();              // loop of keypoll/keyidle until a key comes
