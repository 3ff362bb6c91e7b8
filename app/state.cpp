// The main program's state.
#include "app/state.h"

// Gives the dialogs and the search their shared storage; the vectors start empty, and 101 entries
// in XS and YS cover indices 0..N+1 at N = 99.
std::string textN = "2";
std::string textX1;
std::string textY1;
int16_t N = 0;
int16_t M = 0;
double X1 = 0, Y1 = 0;
int16_t replayAll = 0;
int16_t initialShape = 0;
double PI = 0;
double EPS = 1E-6;
std::vector<double> Y, B, P, Q;
double H0 = 0, H = 0;
int64_t count = 0;
double F = 0, FB = 0, F0 = 0;
int16_t patternMade = 0;
int16_t pictureReady = 0;
double shownArea = 0;
float XS[101], YS[101];
