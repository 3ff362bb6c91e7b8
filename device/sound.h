// Sound services: music strings on the emulated speaker and the console bell.
#pragma once
#include <string>

void musplay(const std::string& music); // interpret a music string (faults: "Illegal function call")
int musqueue();                         // notes and pauses queued and not yet finished
void beep();                            // the console's short beep
void soundmute(bool muted);             // hotkey: silence the output, durations unchanged
bool soundmuted();
