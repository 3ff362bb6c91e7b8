// One TOLM_* variable set for a test's time, the settings read anew, and put
// back as it was (set or not) when the test is done with it.
#pragma once
#include <cstdlib>
#include <string>

#include "device/system/settings.h"

class setting {
 public:
  setting(const char* name, const std::string& value) : name_(name) {
    const char* v = std::getenv(name);
    was_ = v != nullptr;
    if (v) before_ = v;
    setenv(name, value.c_str(), 1);
    settingsreload();
  }
  ~setting() {
    if (was_) setenv(name_, before_.c_str(), 1);
    else unsetenv(name_);
    settingsreload();
  }
  setting(const setting&) = delete;
  setting& operator=(const setting&) = delete;

 private:
  const char* name_;
  std::string before_;
  bool was_;
};
