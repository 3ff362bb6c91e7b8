// Recordings of the emulated screen as animated GIFs (gifrecord.h): the whole run
// with TOLM_RECORD=FILE.gif, or from one Ctrl+F7 to the next in a window. Every
// present of the host is a frame, timed by the pace's clock that the host
// registers. The file is renamed into place when the recording stops or the
// program ends (the host finishes it at every end that writes files out); a
// recording that fails says so in one line on standard error and leaves no file.
#pragma once
#include <string>

void recordclock(double (*seconds)());  // the pace's clock, in seconds
// At the host's start: TOLM_RECORD, if set (once). One that cannot be begun
// ends the program with exitcannotstart; with refuse false (an end already under way)
// it is told in the recording's one line instead.
void recordrun(bool refuse = true);
void recordpresent();                   // a present: its frame
void recordtoggle(const std::string& file);  // Ctrl+F7: stop, or start into file
void recordfinish();                    // the end: the file into place
bool recording();
