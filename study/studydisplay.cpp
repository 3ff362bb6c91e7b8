// The search display of the study: nothing is drawn and the result screen does
// not wait; the search itself runs exactly as in the program.
#include "app/display.h"

#include <cmath>

// No trial drawn, none wanted (but a NaN, which compares with nothing).
double drawbar = -INFINITY, callbar = -INFINITY;

void showStart() {}
void showTrial(const std::vector<double>&, int16_t, double) {}
void showStep(double) {}
void showResult() {}
