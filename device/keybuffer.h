// The keyboard buffer: key texts waiting for the program, oldest first, and the
// Ctrl+Break flag beside them. The host's window, the key scripts and the tests
// fill it; keyboard.h is the program's side that reads it by polling.
#pragma once
#include <string>

void keypush(const std::string& k); // append a key text (Ctrl+Break, 0 0, only raises the flag)
std::string keytake();              // the oldest waiting key, or "" when none waits
bool keywaiting();                  // a key is in the buffer
void keyflush();                    // empty the buffer
bool breakpending();                // Ctrl+Break seen since the last call (and clears it)
