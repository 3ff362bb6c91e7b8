// Keyboard services: the program polls the keyboard buffer (keybuffer.h), which
// the host fills from window events or a key script.
//
// A key text is empty (no key), one byte (a character code) or two bytes: 0 and
// the scan code; keycodes.h names them.
#pragma once
#include <string>

#include "device/keys/keybuffer.h"

std::string keypoll();              // oldest waiting key, or "" at once; never waits
void keyidle();                     // one turn of a "wait for a key" loop: shows the screen,
                                    // sleeps a little, releases {wait} keys of a script
std::string keywait();              // loop of keypoll/keyidle until a key comes
