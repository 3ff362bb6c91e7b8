// The host beneath the emulated display and keyboard: a real SDL2 window, or a
// headless frame buffer (TOLM_VIDEO=none). One fixed set of procedures; the
// backends live in host_sdl.cpp and host_none.cpp.
#pragma once
#include <cstdint>
#include <string>

void hoststart();                        // open the window / headless host (once; later calls do nothing)
void hostpump();                         // take pending window events into the key buffer
void hostpresent();                      // show the visible page / text screen now
void hostshot(const std::string& name);  // NAME.png (and NAME.txt in text mode) into TOLM_SHOTS
void hostend();                          // end.png/end.txt, close the window (every end calls it)
bool hostheadless();                     // no window
std::string textscreenutf8();            // the text cells as UTF-8 lines

// The keyboard's turns: hostpoll on every keypoll (cheap; paces drawn states),
// hostidle on every keyidle (shows the screen, waits a little for events).
void hostpoll();
void hostidle();
std::string hostshotpath(const std::string& file);  // file inside TOLM_SHOTS (default ".")
int hostpace();                                     // beats a second, 0 unthrottled
void hostsetpace(int beats);
