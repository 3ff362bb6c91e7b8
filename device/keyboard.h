// Keyboard services: a buffer of key texts filled by the host (window events or a
// key script) and read by polling.
//
// A key text is empty (no key), one byte (a character code, e.g. 13 Enter, 27 Esc,
// 8 Backspace, 3 Ctrl+C) or two bytes: 0 and the scan code (68 F10, 71 Home,
// 72 Up, 75 Left, 77 Right, 79 End, 80 Down, 83 Del, 59..67 F1..F9).
#pragma once
#include <string>

std::string keypoll();              // oldest waiting key, or "" at once; never waits
void keyidle();                     // one turn of a "wait for a key" loop: shows the screen,
                                    // sleeps a little, releases {wait} keys of a script
std::string keywait();              // loop of keypoll/keyidle until a key comes
void keypush(const std::string& k); // append a key text to the buffer (host, tests)
void keyflush();                    // empty the buffer
bool breakpending();                // Ctrl+Break seen since the last call (and clears it)
