// The study's pictures, drawn with TOLM into its picture file and onto the
// headless screen; each leaves BASE.gi (the picture file), BASE.svg (the same
// records as a drawing) and BASE.png (the screen).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "lib/tolm.h"
#include "study/cases.h"
#include "study/catenoid.h"

// The library started on the 640x480 screen, its picture file "temp.gi" in
// tempdir (at most 32 characters: the library keeps the path in 40).
void picturesbegin(const std::string& tempdir);

// Each returns "" when its three files are written, else what went wrong.

// The minimum against N for each start, with the exact least area and the
// two-disk area as lines.
std::string minimumpicture(const std::string& base, const catenoid::rings& exact,
                           const std::vector<studycase>& cases,
                           const std::vector<caseresult>& results);

// The final broken lines of the cases of these N (from the cone when it was
// run, else from the disks) over the exact least surface's generating curve.
std::string linespicture(const std::string& base, const catenoid::rings& exact,
                         const std::vector<studycase>& cases,
                         const std::vector<caseresult>& results,
                         const std::vector<int16_t>& shown);

// The least area against X1 for the rings of this Y1: the stable (and the
// unstable) catenoid, the two disks and the searches, with the crossover and
// the end of the catenoids marked.
std::string sweeppicture(const std::string& base, double Y1, double X1max,
                         const std::vector<studycase>& cases,
                         const std::vector<caseresult>& results);

// Colours of the pictures (the default palette).
namespace studycolour {
constexpr int16_t frame = grey, exact = white, disks = lightred, least = lightgreen, cone = yellow,
                  fromdisks = lightcyan, unstable = darkgrey, limit = lightmagenta;
constexpr int16_t lines[5] = {yellow, lightcyan, lightmagenta, lightgreen, lightblue};
}  // namespace studycolour
