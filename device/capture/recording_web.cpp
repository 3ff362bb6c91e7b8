// Recordings in the web edition: the page records its canvas and the sound with
// the browser's MediaRecorder (web/page-downloads.js, Ctrl+F7 or its record button), so
// the program hands it no frames.
#include "device/capture/recording.h"

void recordclock(double (*)()) {}
void recordrun(bool) {}
void recordpresent() {}
void recordtoggle(const std::string&) {}
void recordfinish() {}
bool recording() { return false; }
