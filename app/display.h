// The search display: what the search hands over after each evaluation, each
// halving of the step and at convergence. The program links display.cpp; tests
// link a recording stand-in in its place.
#pragma once
#include <cstdint>
#include <vector>

void showTrial(const std::vector<double>& Y, int16_t N, double value); // after an evaluation
// The display's own account of the trials it would draw, kept by showTrial
// after every call and set by showStart: none of drawbar or above (NaN: any
// may be drawn); and of the ones it wants handed over: none of callbar or
// above (the program's display, drawing none of them, has both bars alike;
// a display that counts every trial keeps callbar NaN).
extern double drawbar, callbar;
// Before a search's first evaluation: the bars as the picture and the
// settings leave them now.
void showStart();
// True when showTrial would now draw no trial of this value or above: the
// search need not work out such a value, and may hand over this one instead.
inline bool showsnone(double value) { return value >= drawbar; }
// False when the display would do nothing at all with a trial of this value:
// the search need not call showTrial for it.
inline bool showcalled(double value) { return !(value >= callbar); }
void showStep(double H);        // after every halving: "H =" and the step
void showResult();              // minimum F0 and count; waits for a key (Esc ends the program)
