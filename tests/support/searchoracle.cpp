// The straightforward search (see searchoracle.h): the same steps as hookeJeeves,
// each evaluation by surfaceArea.
#include "tests/support/searchoracle.h"

#include <string>

#include "app/display.h"
#include "app/state.h"
#include "device/system/ends.h"
#include "device/host/keyboard.h"

namespace {

// F = the functional at Y, then one poll of the keyboard. Esc ends the program;
// false: another key asks to abandon the search.
bool evaluate() {
  F = surfaceArea(N, Y, count);
  std::string key = keypoll();
  if (key.empty()) return true;
  if (key == "\x1b") progend();
  return false;
}

bool explore(int16_t i) {
  Y[i] = B[i] + H;
  if (!evaluate()) return false;
  if (!(F < FB)) {
    Y[i] = B[i] - H;
    if (!evaluate()) return false;
    if (!(F < FB)) Y[i] = B[i];
  }
  B[i] = Y[i];
  if (!evaluate()) return false;
  FB = F;
  return true;
}

bool patternmove() {
  for (int16_t k = 1; k <= N; ++k) {
    P[k] = 2 * B[k] - Q[k];
    Q[k] = B[k];
    Y[k] = P[k];
    B[k] = Y[k];
  }
  if (!evaluate()) return false;
  F0 = FB;
  patternMade = 1;
  FB = F;
  return true;
}

bool returnbase() {
  for (int16_t k = 1; k <= N; ++k) {
    P[k] = Q[k];
    B[k] = Q[k];
    Y[k] = Q[k];
  }
  if (!evaluate()) return false;
  patternMade = 0;
  FB = F;
  F0 = F;
  return true;
}

}  // namespace

searchend oraclesearch() {
  if (N < 2) return searchend::abandoned;
  if (!evaluate()) return searchend::abandoned;
  FB = F;
  patternMade = 0;
  F0 = FB;
  for (;;) {
    for (int16_t i = 1; i <= N; ++i)
      if (!explore(i)) return searchend::abandoned;
    if (F0 - EPS > FB) {
      if (!patternmove()) return searchend::abandoned;
    } else if (patternMade == 1) {
      if (!returnbase()) return searchend::abandoned;
    } else {
      H = H * 0.5;
      showStep(H);
      if (!(H >= EPS)) break;
    }
  }
  showResult();
  return searchend::converged;
}
