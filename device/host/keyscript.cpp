// Key scripts: parsing and playing them out as the program polls.
#include "device/host/keyscript.h"

#include <chrono>
#include <cstdio>
#include <deque>
#include <map>

#include "device/screen/cp866.h"
#include "device/system/ends.h"
#include "device/keys/keybuffer.h"
#include "device/keys/keycodes.h"
#include "device/capture/raster.h"
#include "device/capture/shots.h"

// Shared by the exception's message and the exit text of keyscriptset, so both report a fault in
// the same words.
static std::string faulttext(std::size_t at, const std::string& why) {
  return "key script, character " + std::to_string(at) + ": " + why;
}
keyscriptfault::keyscriptfault(std::size_t at, const std::string& why) : std::runtime_error(faulttext(at, why)), place(at) {}

// Names of the keys a script can type.
static const std::map<std::string, std::string>& keynames() {
  static const std::map<std::string, std::string> names = [] {
    std::map<std::string, std::string> m = {
        {"enter", {keyenter}}, {"esc", {keyesc}}, {"bs", {keybackspace}}, {"tab", {keytab}},
        {"ctrl-c", {keyctrlc}}, {"ctrl-break", scan(scanbreak)}, {"home", scan(scanhome)},
        {"up", scan(scanup)}, {"pgup", scan(scanpgup)}, {"left", scan(scanleft)},
        {"right", scan(scanright)}, {"end", scan(scanend)}, {"down", scan(scandown)},
        {"pgdn", scan(scanpgdn)}, {"ins", scan(scanins)}, {"del", scan(scandel)}};
    // Adds f1 to f10 from consecutive scan codes: f10 gives 59 + 10 - 1 = 68. "f10" and its
    // closing zero just fill the four bytes of name.
    for (int f = 1; f <= 10; ++f) {
      char name[4];
      std::snprintf(name, sizeof name, "f%d", f);
      m[name] = scan(scanf1 + f - 1);
    }
    return m;
  }();
  return names;
}

static bool allDigits(const std::string& s) {
  // Nine digits at most: 999999999 still fits an int, so the stoi and stol calls on such a text
  // cannot throw out of range.
  if (s.empty() || s.size() > 9) return false;
  for (char c : s)
    if (c < '0' || c > '9') return false;
  return true;
}

// One braced token (without its braces), found at character place; a fault
// says why in flaw and gives a step that is never used. Nothing here throws:
// the web edition has no C++ exceptions.
static scriptstep token(const std::string& body, std::size_t place, keyscriptflaw& flaw) {
  auto fault = [&](const std::string& why) {
    flaw = {place, why};
    return scriptstep{};
  };
  // The whole body is matched before it is split, so case and blanks count: {Enter} and {wait }
  // both end as unknown names.
  auto named = keynames().find(body);
  if (named != keynames().end()) return {scriptstep::key, named->second, 0};
  if (body == "wait") return {scriptstep::wait, "", 0};
  if (body == "pause") return {scriptstep::pause, "", 0};
  std::size_t gap = body.find(' ');
  std::string word = body.substr(0, gap);
  std::string arg = gap == std::string::npos ? "" : body.substr(gap + 1);
  while (!arg.empty() && arg.front() == ' ') arg.erase(0, 1);
  while (!arg.empty() && arg.back() == ' ') arg.pop_back();
  if (word == "byte") {
    if (!allDigits(arg) || std::stol(arg) > 255)
      return fault("{byte N} needs N from 0 to 255, not \"" + arg + "\"");
    return {scriptstep::key, std::string(1, char(std::stoi(arg))), 0};
  }
  if (word == "sleep") {
    if (!allDigits(arg)) return fault("{sleep MS} needs a number of milliseconds, not \"" + arg + "\"");
    return {scriptstep::sleep, "", std::stoi(arg)};
  }
  if (word == "shot" || word == "raster") {
    if (arg.empty()) return fault("{" + word + " NAME} needs a name");
    // The name later gets .png or .txt appended and becomes a file, so what could lead to another
    // folder is refused while parsing; even a..b fails.
    if (arg.find('/') != std::string::npos || arg.find("..") != std::string::npos)
      return fault("{" + word + " NAME} needs a plain file name, without / or .., not \"" + arg + "\"");
    return {word == "shot" ? scriptstep::shot : scriptstep::raster, arg, 0};
  }
  return fault("unknown name {" + body + "}");
}

std::vector<scriptstep> keyscriptread(const std::string& script, keyscriptflaw& flaw) {
  flaw = {};
  std::vector<scriptstep> steps;
  auto fault = [&](std::size_t place, const std::string& why) {
    flaw = {place, why};
    return std::vector<scriptstep>{};
  };
  std::size_t i = 0, place = 0;  // byte index, and number of characters before it
  while (i < script.size()) {
    ++place;
    if (script[i] == '{') {
      // Tested before the search for a closing brace, or {{ would count as an unclosed token. It
      // is two characters, hence the second ++place.
      if (i + 1 < script.size() && script[i + 1] == '{') {
        steps.push_back({scriptstep::key, "{", 0});
        i += 2, ++place;
        continue;
      }
      std::size_t close = script.find('}', i);
      std::size_t nested = script.find('{', i + 1);
      // Without another left brace nested is npos and never below close. In {up{esc} nested is 3
      // and close 7, so the fault names the first brace.
      if (close == std::string::npos || nested < close) return fault(place, "{ without its }");
      std::string body = script.substr(i + 1, close - i - 1);
      steps.push_back(token(body, place, flaw));
      if (!flaw.why.empty()) return {};
      // Counts the characters after the left brace through the right one, skipping UTF-8
      // continuation bytes. {up} takes place from 1 to 4, so the next character is number 5.
      for (std::size_t k = i + 1; k <= close; ++k)
        if ((script[k] & 0xC0) != 0x80) ++place;
      i = close + 1;
      continue;
    }
    long c = utf8next(script, i);
    if (c < 0) return fault(place, "not UTF-8");
    int b = cp866byte(char32_t(c));
    if (b < 0) return fault(place, "a character code page 866 lacks");
    steps.push_back({scriptstep::key, std::string(1, char(b)), 0});
  }
  return steps;
}

std::vector<scriptstep> keyscriptparse(const std::string& script) {
  keyscriptflaw flaw;
  auto steps = keyscriptread(script, flaw);
  if (!flaw.why.empty()) throw keyscriptfault(flaw.place, flaw.why);
  return steps;
}

// The script being played out: its remaining steps, and the end of a running {sleep}.
using steadyclock = std::chrono::steady_clock;
static std::deque<scriptstep> pending;
static bool sleeping = false;
static steadyclock::time_point sleepend;
bool keyscriptquiet = true;

static void popstep() {
  pending.pop_front();
  // keypollquiet reads this flag instead of the queue. Left false after the last step, it would
  // send every later poll through the full keypollturn.
  keyscriptquiet = pending.empty();
}

void keyscriptset(const std::string& script) {
  keyscriptflaw flaw;
  auto steps = keyscriptread(script, flaw);
  if (!flaw.why.empty()) progexit(exitcannotstart, faulttext(flaw.place, flaw.why));
  pending.assign(steps.begin(), steps.end());
  keyscriptquiet = pending.empty();
  // A {sleep} of the old script may be running; its end time must not serve for the new script's
  // first {sleep}.
  sleeping = false;
}

std::vector<std::pair<std::string, std::string>> keyscriptfiles(const std::string& script) {
  std::vector<std::pair<std::string, std::string>> files;
  keyscriptflaw flaw;  // a malformed script: keyscriptset refuses it
  for (const scriptstep& s : keyscriptread(script, flaw)) {
    if (s.what == scriptstep::shot) {
      files.push_back({"{shot " + s.text + "}", s.text + ".png"});
      files.push_back({"{shot " + s.text + "}", s.text + ".txt"});
    }
    if (s.what == scriptstep::raster) files.push_back({"{raster " + s.text + "}", s.text + ".png"});
  }
  return files;
}

bool keyscriptdone() { return pending.empty(); }

// Start or finish a {sleep} at the front; true while it still holds the keys.
static bool asleep() {
  if (pending.empty() || pending.front().what != scriptstep::sleep) return false;
  auto now = steadyclock::now();
  // The clock starts when a turn first finds the step at the front, not when the script is loaded.
  // {sleep 500} first seen at 1000 ms ends at 1500: a turn at 1200 holds, one at 1500 pops the
  // step.
  if (!sleeping) {
    sleeping = true;
    sleepend = now + std::chrono::milliseconds(pending.front().ms);
  }
  if (now < sleepend) return true;
  sleeping = false;
  popstep();
  return false;
}

int keyscriptsleepleft() {
  if (!asleep()) return 0;
  auto left = std::chrono::duration_cast<std::chrono::milliseconds>(sleepend - steadyclock::now());
  // The cast cuts fractions, so 0.4 ms left would become 0 and read as no sleep; 1 is returned
  // instead.
  return left.count() > 0 ? int(left.count()) : 1;
}

// Plays at most one key or {pause} a turn. A {wait}, {shot} or {raster} at the front stays and
// holds everything behind it until keyscriptidle passes it.
static void release() {
  if (asleep()) return;
  if (pending.empty()) return;
  if (pending.front().what == scriptstep::pause) {
    popstep();
    keypause();
    return;
  }
  if (pending.front().what != scriptstep::key) return;
  // Copied first, as popstep destroys the front step.
  std::string k = pending.front().text;
  popstep();
  keypush(k);
}

// From a {pause} on, the keys after it are for the halted PC: they wait while
// the program runs on to its halt (or through a step).
void keyscriptrelease() {
  if (!keyhalted()) release();
}

// While the PC is halted, keypush puts the key in the halt's queue. A {sleep} still holds, and a
// second {pause} arrives as a key that resumes.
void keyscripthalted() { release(); }

void keyscriptidle() {
  // Passes a run of waiting steps in one turn: with {wait}{shot a}x both go, and x is left for the
  // next keyscriptrelease.
  while (!pending.empty()) {
    scriptstep s = pending.front();
    if (s.what == scriptstep::key || s.what == scriptstep::sleep || s.what == scriptstep::pause) return;
    popstep();
    if (s.what == scriptstep::shot) hostshot(s.text);
    if (s.what == scriptstep::raster) rastersave(hostshotpath(s.text + ".png"));
  }
}
