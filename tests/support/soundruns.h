// The runs of sound in the samples SDL's disk audio driver writes (16-bit):
// a run ends where at least gap samples of exact silence follow.
#pragma once
#include <cstdint>
#include <vector>

struct soundrun {
  long start, length;  // in samples
};

inline std::vector<soundrun> soundruns(const std::vector<int16_t>& s, long gap) {
  std::vector<soundrun> out;
  long i = 0, n = static_cast<long>(s.size());
  while (i < n) {
    while (i < n && s[i] == 0) ++i;
    if (i == n) break;
    long first = i, last = i, zeros = 0;
    for (; i < n && zeros < gap; ++i) {
      if (s[i] != 0) last = i, zeros = 0;
      else ++zeros;
    }
    out.push_back({first, last - first + 1});
  }
  return out;
}
