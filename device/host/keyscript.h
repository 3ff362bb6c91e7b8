// Key scripts: keys typed on the program's behalf as it polls, with steps that
// wait for the program to wait, pause, or take snapshots (TOLM_KEYS).
//
//   plain characters      themselves (the script is UTF-8; Cyrillic becomes CP866)
//   {enter} {esc} {bs} {tab} {ctrl-c} {ctrl-break}
//   {f1}..{f10} {left} {right} {up} {down} {home} {end} {pgup} {pgdn} {ins} {del}
//   {{                    a left brace
//   {byte N}              the CP866 byte N (0..255)
//   {wait}                hold the rest until the program waits for a key, buffer empty
//   {sleep MS}            hold the rest MS milliseconds
//   {shot NAME}           as {wait}, then NAME.png (and NAME.txt in text mode)
//   {raster NAME}         as {wait}, then the quality raster as NAME.png
//   {pause}               the Pause key: the PC halts at its next present; then a
//                         space steps one drawn state, any other key resumes
// A NAME is a plain file name in TOLM_SHOTS: no slash, no "..".
#pragma once
#include <cstddef>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

struct scriptstep {
  enum kind { key, wait, sleep, shot, raster, pause };
  kind what = key;
  std::string text;  // key: the key text; shot, raster: the name
  int ms = 0;        // sleep
  bool operator==(const scriptstep&) const = default;
};

// A malformed script: the message names the character (1-based) where it went wrong.
struct keyscriptfault : std::runtime_error {
  std::size_t place;
  keyscriptfault(std::size_t at, const std::string& why);
};

// The same fault without an exception (the web edition has none): where and why,
// why empty for a good script.
struct keyscriptflaw {
  std::size_t place = 0;
  std::string why;
};
// The steps of a script; a malformed one gives none and its first fault in flaw.
std::vector<scriptstep> keyscriptread(const std::string& script, keyscriptflaw& flaw);
// The steps of a script; a malformed one throws keyscriptfault.
std::vector<scriptstep> keyscriptparse(const std::string& script);

// (Re)load a script as TOLM_KEYS does; a malformed one ends the program with exitcannotstart.
void keyscriptset(const std::string& script);
// The files a script's {shot} and {raster} steps write, each with its step:
// ("{shot NAME}", "NAME.png"), ("{shot NAME}", "NAME.txt"), ("{raster NAME}",
// "NAME.png"), named in TOLM_SHOTS; none for a malformed script.
std::vector<std::pair<std::string, std::string>> keyscriptfiles(const std::string& script);
bool keyscriptdone();         // nothing left to type or to wait for
extern bool keyscriptquiet;   // the same, kept for the poll's inline check (keyboard.h)
void keyscriptrelease();      // keypoll's turn: the next key into the buffer, if not held
void keyscriptidle();         // keyidle's turn with an empty buffer: pass the waiting steps
void keyscripthalted();       // a turn of the halted PC (Pause): the next key, as keyscriptrelease
int keyscriptsleepleft();     // ms until a {sleep} at the front is over (0: none pending)
