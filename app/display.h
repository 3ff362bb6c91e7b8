// The search display: what the search hands over after each evaluation, each
// halving of the step and at convergence. The program links display.cpp; tests
// link a recording stand-in in its place.
#pragma once
#include <cstdint>
#include <vector>

void showTrial(const std::vector<double>& Y, int16_t N, double value); // after every evaluation
// True when showTrial would now draw no trial of this value or above: the
// search need not work out such a value, and may hand over this one instead.
bool showsnone(double value);
void showStep(double H);        // after every halving: "H =" and the step
void showResult();              // minimum F0 and count; waits for a key (Esc ends the program)
