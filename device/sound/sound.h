// Sound services: music strings on the emulated speaker and the console bell.
#pragma once
#include <string>

void musplay(const std::string& music); // interpret a music string (faults: "Illegal function call")
int musqueue();                         // notes and pauses queued and not yet finished
void beep();                            // the console's short beep
void soundend();                        // the program ends: close the audio device (a note may be cut)

// The console beep: beepfrequency Hz for beepunits of 2.5 ms (0.2 s).
constexpr int beepfrequency = 800;
constexpr int beepunits = 80;

// The frequency in Hz of a semitone (0 = C .. 11 = B) in an octave 0..6.
int notefrequency(int octave, int semitone);

// Time source of the music queue, in seconds. Tests switch, before the first
// sound, to a clock of their own: the waits of musplay and beep then move it
// forward instead of sleeping, soundadvance moves it by hand, and the player is
// silent.
double soundtime();
void soundhandclock(bool on);
void soundadvance(double seconds);
