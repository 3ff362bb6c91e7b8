// The audio device beneath the music queue (SDL2 audio): it plays the queue
// (soundqueue.h) entry by entry.
#pragma once

// Open the device and start playing the queue; false (one line on standard
// error) when there is no device.
bool audioopen();
void audioclose();
bool audioisopen();
