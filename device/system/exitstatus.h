// The exit statuses of the program: one for each way it can end. The ends
// (device/system/ends.h) leave with them; the services that refuse to go on
// name the one that tells why.
#pragma once

constexpr int exitnormal = 0;       // progend, Ctrl+Break, the window closed, an interrupt
constexpr int exitstop = 1;         // progstop ("STOP")
constexpr int exitrunerror = 2;     // a run-time error report
constexpr int exitscriptended = 3;  // the key script is used up
constexpr int exitcannotstart = 4;  // no display, a bad setting, a malformed key script
constexpr int exitdisplaylost = 5;  // the display went away (its server ended, the connection broke)
