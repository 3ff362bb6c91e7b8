// The table of the cases and the exact analysis as texts.
#include "study/table.h"

#include <cmath>
#include <cstdio>

#include "device/system/numtext.h"

namespace {

// The format must take exactly one double. Text beyond 63 characters would be cut, which the
// formats used here stay well below.
std::string formatnumber(const char* f, double v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, f, v);
  return buf;
}

// 17 significant digits are enough to read the same double back; 0.1 comes out as
// 0.10000000000000001.
std::string g17(double v) { return formatnumber("%.17g", v); }

}  // namespace

std::string screenminimum(double v) {
  std::string t = numtext(v);
  // Only one leading blank goes, so a minus sign would stay.
  if (!t.empty() && t[0] == ' ') t.erase(0, 1);
  return t;
}

// Signed: a minimum of 10.1 over a least of 10 gives 0.01, one below the least a negative gap. The
// row's least starts at 0, so it must be filled in before this divides by it.
double relativegap(const studyrow& row) { return (row.r.minimum - row.least) / row.least; }

// Fields are joined without quoting, so the start and shape names must hold no comma.
std::string csvtable(const std::vector<studyrow>& rows, bool withX1) {
  std::string out = withX1 ? "X1," : "";
  out += "N,start,minimum,minimum_17,evaluations,relative_gap,shape\n";
  for (const studyrow& row : rows) {
    if (withX1) out += g17(row.c.X1) + ",";
    out += std::to_string(row.c.N) + "," + startname(row.c.from) + ",";
    if (!row.r.ok) {
      // Four empty fields stand for the two minimum columns, the evaluations and the gap, so
      // "failed" lands under shape and the row keeps its column count.
      out += ",,,,failed\n";
      continue;
    }
    out += screenminimum(row.r.minimum) + "," + g17(row.r.minimum) + "," +
           std::to_string(row.r.count) + "," + formatnumber("%.6e", relativegap(row)) + "," +
           shapename(row.r) + "\n";
  }
  return out;
}

std::string terminaltable(const std::vector<studyrow>& rows, bool withX1) {
  std::string out;
  char buf[256];
  if (withX1) out += "X1        ";
  // The widths here must match those of the rows below, and the X1 heading is padded to the 10
  // characters of its field.
  std::snprintf(buf, sizeof buf, "%3s  %-5s  %-19s  %11s  %12s  %s\n", "N", "start", "minimum",
                "evaluations", "relative gap", "ended near");
  out += buf;
  for (const studyrow& row : rows) {
    if (withX1) {
      std::snprintf(buf, sizeof buf, "%-10.6g", row.c.X1);
      out += buf;
    }
    if (!row.r.ok) {
      std::snprintf(buf, sizeof buf, "%3d  %-5s  failed: %s\n", row.c.N,
                    startname(row.c.from).c_str(), row.r.fault.c_str());
    } else {
      // The cast makes the count fit %lld whatever its own integer type.
      std::snprintf(buf, sizeof buf, "%3d  %-5s  %-19s  %11lld  %12.3e  %s\n", row.c.N,
                    startname(row.c.from).c_str(), screenminimum(row.r.minimum).c_str(),
                    static_cast<long long>(row.r.count), relativegap(row),
                    shapename(row.r).c_str());
    }
    out += buf;
  }
  return out;
}

std::string exacttext(const catenoid::rings& r) {
  std::string out = "Rings: radius 1 at x = 0, radius " + g17(r.Y1) + " at x = " + g17(r.X1) + "\n";
  if (r.exists) {
    out += "A catenoid y = a cosh((x - b) / a) through both rings exists:\n";
    out += "  stable:   a = " + g17(r.stable.a) + ", b = " + g17(r.stable.b) +
           ", area = " + g17(r.stable.area) + "\n";
    out += "  unstable: a = " + g17(r.unstable.a) + ", b = " + g17(r.unstable.b) +
           ", area = " + g17(r.unstable.area) + "\n";
  } else {
    out += "No catenoid passes through both rings.\n";
  }
  out += "Two disks: pi (1 + Y1^2) = " + g17(r.disks) + "\n";
  out += std::string("Least: ") +
         (r.winner == catenoid::least::stable ? "the stable catenoid" : "the two disks") + ", " +
         g17(r.leastarea) + "\n";
  // Both bounds depend on Y1 alone, so this last line is the same for every X1.
  double cross = catenoid::crossover(r.Y1), limit = catenoid::existencelimit(r.Y1);
  out += "For Y1 = " + g17(r.Y1) + ": ";
  // A crossover that is not finite means there is no X1 where the disks take over.
  if (std::isfinite(cross)) out += "the two disks have less area than the stable catenoid beyond X1 = " + g17(cross) + "; ";
  else out += "the stable catenoid has less area than the two disks wherever it exists; ";
  out += "no catenoid beyond X1 = " + g17(limit) + "\n";
  return out;
}
