// A fixed generator of test cases, the same on every platform: splitmix64.
#pragma once
#include <cmath>
#include <cstdint>

struct generator {
  uint64_t state;
  uint64_t next() {
    uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  double unit() { return double(next() >> 11) * 0x1p-53; }  // [0, 1)
  // Logarithmically spread over [lo, hi].
  double spread(double lo, double hi) { return lo * std::pow(hi / lo, unit()); }
};
