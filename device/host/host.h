// The host beneath the emulated display and keyboard: a real SDL2 window, or a
// headless frame buffer (TOLM_VIDEO=none). One fixed set of procedures; the
// backends live in host_sdl.cpp and host_none.cpp. At every end the host saves
// the end snapshot (with TOLM_SHOTS or TOLM_KEYS) and closes the window.
#pragma once
#include <cstdint>

void hoststart();                        // open the window / headless host (once; later calls do nothing)
void hostpump();                         // take pending window events into the key buffer
void hostpresent();                      // show the visible page / text screen now
void hostend();                          // end.png/end.txt, close the window (every end runs it;
                                         // a signal's end leaves the window alone)
bool hostheadless();                     // no window

// The keyboard's turns: hostpoll on every keypoll (cheap; shows a newly drawn
// state at its deadline, unless keys are waiting), hostidle on every keyidle
// (shows the screen, waits a little for events).
void hostpoll(bool keyswaiting = false);
void hostidle();
// What hostpoll reads first, for the poll's inline check (keyboard.h): the
// screen generation last presented (none before the host has started), whether
// the host is a window, and the quiet polls counted toward a window's 16th.
struct hostquietstate {
  uint64_t shown = ~uint64_t(0);
  bool windowed = false;
  unsigned polls = 0;
};
extern hostquietstate hostquiet;
int hostpace();                                     // drawn states a second, 0 unthrottled
// A text drawn at (x, y) goes to the text log: every one, but in a web page,
// whose own log follows only the places the page reads.
bool hosttextlogged(int x, int y);
void hostsetpace(int pace);
