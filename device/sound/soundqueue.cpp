// The music queue: a ring of queuecapacity entries, one writer and one reader.
#include "device/sound/soundqueue.h"

#include <atomic>
#include <chrono>

// Hands sound entries from program to player without a lock: soundpush fills the slot at tail,
// soundfront copies the one at head, and soundpop gives it up. Both counters run on and are taken
// modulo queuecapacity, so count 64 is slot 0 again. Mute and hold are flags that leave the
// entries untouched.
static soundentry ring[queuecapacity];
static std::atomic<unsigned> head{0};  // next entry to finish (player)
static std::atomic<unsigned> tail{0};  // next free slot (program)
static std::atomic<int> notes{0};      // notes and pauses queued and not finished
static std::atomic<bool> muted{false};

// Unsigned subtraction stays right across a wrap: tail 2 less head 4294967295 is 3.
unsigned soundqueued() { return tail.load(std::memory_order_acquire) - head.load(std::memory_order_acquire); }

void soundpush(const soundentry& e) {
  unsigned t = tail.load(std::memory_order_relaxed);
  ring[t % queuecapacity] = e;
  // Stored after the copy, so a player that sees the new tail sees the whole entry.
  tail.store(t + 1, std::memory_order_release);
}

void soundnoteadded() { notes.fetch_add(1, std::memory_order_relaxed); }
int soundnotes() { return notes.load(std::memory_order_acquire); }

bool soundfront(soundentry& e) {
  unsigned h = head.load(std::memory_order_relaxed);
  if (h == tail.load(std::memory_order_acquire)) return false;
  e = ring[h % queuecapacity];
  return true;
}

void soundpop() {
  unsigned h = head.load(std::memory_order_relaxed);
  // Read before head moves, since the slot may then be overwritten.
  if (ring[h % queuecapacity].endsnote) notes.fetch_sub(1, std::memory_order_relaxed);
  head.store(h + 1, std::memory_order_release);
}

std::vector<soundentry> soundpending() {
  std::vector<soundentry> v;
  for (unsigned i = head.load(); i != tail.load(); ++i) v.push_back(ring[i % queuecapacity]);
  return v;
}

void soundmute(bool m) { muted.store(m); }
bool soundmuted() { return muted.load(); }

static std::atomic<bool> held{false};
static std::chrono::steady_clock::time_point heldsince;
static double heldbefore = 0;  // seconds of the holds that are over

void soundhold(bool h) {
  // A repeated hold must not restart heldsince and lose time.
  if (h == held.load()) return;
  auto now = std::chrono::steady_clock::now();
  if (h)
    heldsince = now;
  else
    heldbefore += std::chrono::duration<double>(now - heldsince).count();
  held.store(h);
}

bool soundheld() { return held.load(std::memory_order_relaxed); }

double soundheldseconds() {
  if (!held.load()) return heldbefore;
  // Three seconds into a hold that follows one of 2 s, this gives 5.
  return heldbefore + std::chrono::duration<double>(std::chrono::steady_clock::now() - heldsince).count();
}
