// The audio device beneath the music queue (SDL2 audio), and the queue as the
// player sees it. sound.cpp owns the queue; audio.cpp plays it.
#pragma once
#include <cstdint>
#include <vector>

// One sound entry: a tone of freq Hz, or silence (freq 0), lasting units of 2.5 ms.
struct soundentry {
  uint16_t freq = 0;
  uint32_t units = 0;
  bool endsnote = false;  // the last entry of a note or pause: the note count drops when it ends
};

// The player's side of the queue (called from the audio thread).
bool soundfront(soundentry& e);  // the entry now playing; false when the queue is empty
void soundpop();                 // that entry is over

// Tests: the entries waiting, the one now playing first.
std::vector<soundentry> soundpending();

// Open the device and start playing the queue; false (one line on standard
// error) when there is no device.
bool audioopen();
void audioclose();
bool audioisopen();
