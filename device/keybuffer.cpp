// The keyboard buffer: a queue of key texts and the Ctrl+Break flag.
#include "device/keybuffer.h"

#include <deque>

static std::deque<std::string> buffer;  // waiting key texts, oldest first
static bool breakseen = false;          // Ctrl+Break since the last breakpending()

void keypush(const std::string& k) {
  if (k.size() == 2 && k[0] == 0 && k[1] == 0) {  // Ctrl+Break travels as 0, 0
    breakseen = true;
    return;
  }
  buffer.push_back(k);
}

std::string keytake() {
  if (buffer.empty()) return "";
  std::string k = buffer.front();
  buffer.pop_front();
  return k;
}

bool keywaiting() { return !buffer.empty(); }

void keyflush() { buffer.clear(); }

bool breakpending() {
  bool b = breakseen;
  breakseen = false;
  return b;
}
