// The text log (TOLM_TEXTLOG=FILE): one line for every text drawn on the
// graphics screen, for tests and for people who cannot see the screen.
#pragma once
#include <string>

// Open the log, once. A file that cannot be created or written, and a log that
// another running program holds, end the program with exitcannotstart, naming the
// file: the other program's lines stay as they are.
void textlogstart();
// True when there is a log to write (opens it first if need be).
bool textlogging();
// One line (the line end added), straight to the operating system, so that the
// log is complete whenever the program ends. Opens the log first if need be.
void textlogline(const std::string& line);
