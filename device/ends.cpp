// Placeholder ends until the sound/files/ends work lands: report and leave.
#include "device/ends.h"

#include <cstdio>
#include <cstdlib>

// The ends all pass through progexit, which throws programended while this switch is on, else
// reports and exits.
static bool throwing = false;
void endsthrow(bool on) { throwing = on; }

void progexit(int status, std::string_view report) {
  if (throwing) throw programended{status, std::string(report)};
  // The view may lack a terminating zero, hence the explicit length.
  if (!report.empty()) std::fprintf(stderr, "%.*s\n", int(report.size()), report.data());
  std::exit(status);
}
void progend() { progexit(0, ""); }
void progstop() { progexit(1, "STOP"); }
void runerror(std::string_view words) { progexit(2, words); }
void breakcheck() {}
