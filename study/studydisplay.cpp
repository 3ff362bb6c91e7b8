// The search display of the study: nothing is drawn and the result screen does
// not wait; the search itself runs exactly as in the program.
#include "app/display.h"

void showTrial(const std::vector<double>&, int16_t, double) {}
bool showsnone(double) { return true; }
void showStep(double) {}
void showResult() {}
