// The keyboard buffer. The host fills it (window events or a key script); the
// program reads it by polling.
#include "device/keyboard.h"

#include <deque>

#include "device/ends.h"
#include "device/host.h"
#include "device/keyscript.h"

static std::deque<std::string> buffer;  // waiting key texts, oldest first
static bool breakseen = false;          // Ctrl+Break since the last breakpending()

// Each poll shows a newly drawn state (at the pace) and lets a script type one key.
std::string keypoll() {
  hostpoll();
  keyscriptrelease();
  if (buffer.empty()) return "";
  std::string k = buffer.front();
  buffer.pop_front();
  return k;
}

// The program waits for a key: {wait} and {shot} steps of a script are passed now.
// With the script used up and no window to type in, nothing can come any more:
// a Ctrl+Break it typed last still ends the program as Ctrl+Break does.
void keyidle() {
  hostidle();
  if (interruptpending()) breakcheck();  // a signal while waiting ends the program now
  if (!buffer.empty()) return;
  keyscriptidle();
  if (keyscriptdone() && hostheadless()) {
    breakcheck();
    progexit(3, "key script ended");
  }
}

std::string keywait() {
  std::string k;
  while ((k = keypoll()).empty()) keyidle();
  return k;
}

void keypush(const std::string& k) {
  if (k.size() == 2 && k[0] == 0 && k[1] == 0) {  // Ctrl+Break travels as 0, 0
    breakseen = true;
    return;
  }
  buffer.push_back(k);
}

void keyflush() { buffer.clear(); }

bool breakpending() {
  bool b = breakseen;
  breakseen = false;
  return b;
}
