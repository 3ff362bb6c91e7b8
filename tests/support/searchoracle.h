// The search as it was first written: every evaluation works out all N terms of
// the functional anew with surfaceArea. Kept as the oracle of the search's own
// incremental evaluation (tests) and as its baseline (benchmarks). It runs on
// the program's state and display exactly as hookeJeeves does.
#pragma once
#include "app/search.h"

searchend oraclesearch();
