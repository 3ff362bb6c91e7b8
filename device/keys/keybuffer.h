// The keyboard buffer: key texts waiting for the program, oldest first, and the
// Ctrl+Break flag beside them. The host's window, the key scripts and the tests
// fill it; keyboard.h is the program's side that reads it by polling.
//
// The Pause key travels as a flag too, as on a PC, where it halts the machine
// until the next key; here Pause again is such a key. From Pause until the host resumes the PC, keys go to the
// halt (keyhalttake) and not into the buffer, so what was typed before stays for
// the program.
#pragma once
#include <string>

void keypush(const std::string& k); // append a key text (Ctrl+Break, 0 0, only raises the flag)
std::string keytake();              // the oldest waiting key, or "" when none waits
bool keywaiting();                  // a key is in the buffer
void keyflush();                    // empty the buffer
bool breakpending();                // Ctrl+Break seen since the last call (and clears it)
// No key in the buffer and no Ctrl+Break seen: kept by every change of either,
// read by the poll's inline check (keyboard.h).
extern bool keysquiet;

void keypause();                    // the Pause key: the PC is to halt (while halted: to resume)
bool pausepending();                // Pause pressed and not yet taken (clears it)
void keyresume();                   // the host lets the PC run on: keys to the buffer again
bool keyhalted();                   // from Pause to keyresume
std::string keyhalttake();          // the oldest key typed while halted, or ""
