// The two ways of presenting the emulated adapter, behind host.cpp: a window
// (host_sdl.cpp) or none at all (host_none.cpp).
#pragma once
#include <memory>
#include <string>

class hostbackend {
 public:
  virtual ~hostbackend() = default;
  virtual bool windowed() const = 0;
  virtual void present() = 0;           // show the visible page / text cells now
  virtual void pump(int waitms) = 0;    // events into the key buffer, waiting up to waitms for one
  virtual void retitle() = 0;           // the pace has changed
};

std::unique_ptr<hostbackend> windowbackend(const std::string& program);  // null if no window opens
std::unique_ptr<hostbackend> headlessbackend();
std::string programname();  // the executable's name, e.g. "minsurf"
