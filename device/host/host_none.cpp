// The headless host: the frame buffer is the whole screen, nothing to show and
// no events; shots and the end snapshot are its only output.
#include "device/host/hostbackend.h"

namespace {
class headless : public hostbackend {
 public:
  bool windowed() const override { return false; }
  void present() override {}
  void pump(int) override {}
  void retitle(int) override {}
};
}  // namespace

std::unique_ptr<hostbackend> headlessbackend() { return std::make_unique<headless>(); }
