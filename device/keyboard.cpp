// The keyboard buffer. The host fills it (window events or a key script); the
// program reads it by polling.
#include "device/keyboard.h"

#include <deque>

static std::deque<std::string> buffer;  // waiting key texts, oldest first
static bool breakseen = false;          // Ctrl+Break since the last breakpending()

std::string keypoll() {
  if (buffer.empty()) return "";
  std::string k = buffer.front();
  buffer.pop_front();
  return k;
}

void keyidle() {}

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
