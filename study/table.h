// The study's texts: the table of the cases (terminal and CSV) and the exact
// analysis of the rings.
#pragma once
#include <string>
#include <vector>

#include "study/cases.h"
#include "study/catenoid.h"

struct studyrow {
  studycase c;
  caseresult r;
  double least = 0;  // the exact least area of the case's rings
};

// The minimum as the result screen shows it: the double form, 16 significant
// digits, without the blank of the sign.
std::string screenminimum(double v);
// (minimum - least) / least.
double relativegap(const studyrow& row);

std::string csvtable(const std::vector<studyrow>& rows, bool withX1);
std::string terminaltable(const std::vector<studyrow>& rows, bool withX1);
std::string exacttext(const catenoid::rings& r);
