// The host of a program compiled for a page's worker (the study beside the
// page's search): a worker has no window and no keys, so there is only the
// headless host (host_none.cpp) and no window system.
#include "device/host/hostbackend.h"

bool windowsystem() { return false; }
std::unique_ptr<hostbackend> windowbackend(const std::string&, void (*)(int), std::string& why) {
  why = "a worker has no window";
  return nullptr;
}
std::string programname() { return "minsurf-study"; }
