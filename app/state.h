// The layers and how they call one another: docs/design.md.
// The main program's state: one set of module-wide variables for the whole run.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

extern std::string textN;       // edit buffer of the number-of-variables field ("2" at start)
extern std::string textX1;      // edit buffers of the end-point fields
extern std::string textY1;
extern int16_t N;               // number of free ordinates, 2..99
extern int16_t M;               // N - 1, intervals between first and last node
extern double X1, Y1;           // far end point; the near one is (0, 1)
extern int16_t replayAll;       // 1: draw every evaluation; 0: only improvements
extern int16_t initialShape;    // 0 disks, 1 cone
extern double PI;               // 4 atan(1)
extern double EPS;              // 1E-6
extern std::vector<double> Y, B, P, Q; // trial, base, pattern, previous base; 0..N+1
extern double H0, H;            // initial and current step
extern int64_t count;           // evaluations in this search (wide: never overflows)
extern double F, FB, F0;        // latest value, base value, reference value
extern int16_t patternMade;     // 1 while the base is an unconfirmed pattern point
extern int16_t pictureReady;    // 0 until the search picture is set up
extern double shownArea;        // area of the last broken line drawn
extern float XS[101], YS[101];  // nodes handed to lineo
