// The keyboard buffer: a queue of key texts, the Ctrl+Break and Pause flags, and
// the keys typed while the PC is halted.
#include "device/keys/keybuffer.h"

#include <deque>

static std::deque<std::string> buffer;  // waiting key texts, oldest first
static std::deque<std::string> halt;    // keys typed while halted
static bool breakseen = false;          // Ctrl+Break since the last breakpending()
static bool pauseseen = false;          // Pause since the last pausepending()
static bool halted = false;
bool keysquiet = true;

// After every change of the buffer or of the Ctrl+Break flag.
static void settle() { keysquiet = buffer.empty() && !breakseen; }

void keypush(const std::string& k) {
  if (k.size() == 2 && k[0] == 0 && k[1] == 0) {  // Ctrl+Break travels as 0, 0
    breakseen = true;
    keysquiet = false;
    return;
  }
  (halted ? halt : buffer).push_back(k);
  settle();
}

std::string keytake() {
  if (buffer.empty()) return "";
  std::string k = buffer.front();
  buffer.pop_front();
  settle();
  return k;
}

bool keywaiting() { return !buffer.empty(); }

void keyflush() {
  buffer.clear();
  settle();
}

bool breakpending() {
  bool b = breakseen;
  breakseen = false;
  settle();
  return b;
}

// Keys typed after Pause belong to the halt, even before the PC has come to
// its present and stopped. Pause again is a key of the halt: one that resumes
// (not a space), swallowed as the others are.
void keypause() {
  if (halted) {
    halt.push_back(std::string(1, '\0') + '\xff');
    return;
  }
  pauseseen = halted = true;
}

bool pausepending() {
  bool p = pauseseen;
  pauseseen = false;
  return p;
}

// Keys typed after the one that resumed go on to the program.
void keyresume() {
  halted = false;
  for (const std::string& k : halt) buffer.push_back(k);
  halt.clear();
  settle();
}

bool keyhalted() { return halted; }

std::string keyhalttake() {
  if (halt.empty()) return "";
  std::string k = halt.front();
  halt.pop_front();
  return k;
}
