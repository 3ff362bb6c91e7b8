// The end of the program that a call runs into (the test main makes every end
// throw programended instead of leaving the process).
#pragma once
#include <string>

#include "device/system/ends.h"

// Status and report of the end f causes; status -1 and no report when f returns.
template <class F> programended ending(F f) {
  try {
    f();
  } catch (const programended& e) {
    return e;
  }
  return {-1, ""};
}

// Only the report: "" when f returns.
template <class F> std::string endreport(F f) { return ending(f).report; }
