// The music queue between the program and the player: a ring of sound entries
// with one writer (sound.cpp, the program's side) and one reader (the player:
// the SDL audio callback in audio.cpp, or sound.cpp's silent player). Its ends,
// the note count and the mute switch are atomics.
#pragma once
#include <cstdint>
#include <vector>

// One sound entry: a tone of freq Hz, or silence (freq 0), lasting units of 2.5 ms.
struct soundentry {
  uint16_t freq = 0;
  uint32_t units = 0;
  bool endsnote = false;  // the last entry of a note or pause: the note count drops when it ends
};

constexpr unsigned queuecapacity = 64;

// The program's side.
unsigned soundqueued();             // entries in the queue
void soundpush(const soundentry& e); // append (the caller has made room)
void soundnoteadded();              // one more note or pause counted
int soundnotes();                   // notes and pauses queued and not finished

// The player's side.
bool soundfront(soundentry& e);  // the entry now playing; false when the queue is empty
void soundpop();                 // that entry is over

// The mute hotkey: silence of the same length instead of the tones.
void soundmute(bool muted);
bool soundmuted();

// The PC halted (the Pause key): the player holds its place, silent, and the
// music goes on where it stopped. soundheldseconds is the time held so far,
// which the silent player's clock leaves out.
void soundhold(bool held);
bool soundheld();
double soundheldseconds();

// Tests: the entries waiting, the one now playing first.
std::vector<soundentry> soundpending();
