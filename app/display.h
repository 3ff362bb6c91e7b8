// The search display: what the search hands over after each evaluation, each
// halving of the step and at convergence. The program links display.cpp; tests
// link a recording stand-in in its place.
#pragma once
#include <cstdint>
#include <vector>

void showTrial(const std::vector<double>& Y, int16_t N, double value); // after every evaluation
void showStep(double H);        // after every halving: "H =" and the step
void showResult();              // minimum F0 and count; waits for a key (Esc ends the program)
