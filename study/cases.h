// The cases of a study: searches of the main program for one N, rings and
// start each, run by the program's own search procedures, and run side by
// side, one process per case (the search keeps its state in the program's
// globals).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

enum class start : int16_t { disks = 0, cone = 1 };  // the program's initialShape

struct studycase {
  int16_t N = 0;
  start from = start::cone;
  double X1 = 0, Y1 = 0;
};

struct caseresult {
  double minimum = 0;              // F0, the minimum of the result screen
  int64_t count = 0;               // evaluations, the count of the result screen
  std::vector<double> ordinates;   // the final base B(1..N); index 0 is 1, the near ring
  bool ok = false;                 // the process ended and handed its result over
  std::string fault;               // otherwise what went wrong
};

// Below this every free ordinate of a broken line that ended near the two disks lies.
constexpr double diskordinate = 1e-3;
bool endednearDisks(const caseresult& r);
// The functional's value for a negative ordinate, the single 1E+37: a search of
// rings whose disks have more area ends on it.
const double penaltyarea = double(1e37f);
// "penalty" when the minimum is the penalty, else "disks" or "catenoid-like".
std::string shapename(const caseresult& r);

// One case in this process: the program's state set as its dialogs set it, then
// its initial point and its search. The display procedures linked in are called
// as in the program.
caseresult runcase(const studycase& c);

// Every case in a process of its own, at most jobs at a time, each child with
// a TEMP of its own under tempdir; the results in the order of the cases. When
// bar is set, a progress bar is kept on standard error.
std::vector<caseresult> runcases(const std::vector<studycase>& cases, int jobs,
                                 const std::string& tempdir, bool bar);

// The same in this process, one case after another (where no process can be
// started).
std::vector<caseresult> runcasesinturn(const std::vector<studycase>& cases);

std::string startname(start s);  // "cone", "disks"
