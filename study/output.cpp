// Whole files: written under a temporary name in the same folder, then renamed
// (the device's shot files do the work); staged, every file's rename waits for
// the last one written.
#include "study/output.h"

#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include "device/capture/png.h"
#include "device/capture/shotfile.h"

namespace {
struct staged {
  std::string part, path;
};
std::vector<staged> stage;
bool staging = false, stagefailed = false;
}  // namespace

void outputstage() {
  staging = true;
  stagefailed = false;
  stage.clear();
}

bool writewhole(const std::string& path, const std::string& bytes, std::string& fault) {
  std::string why;
  if (staging) {
    std::string part;
    why = shotpart(path, bytes, part);
    if (why.empty() && !part.empty()) stage.push_back({part, path});
    stagefailed = stagefailed || !why.empty();
  } else {
    why = shotwrite(path, bytes);
  }
  if (why.empty()) return true;
  fault = path + ": " + why;
  return false;
}

bool outputwritefailed() { return stagefailed; }

void outputdiscard() {
  for (const staged& s : stage) ::unlink(s.part.c_str());
  stage.clear();
  staging = false;
}

std::vector<std::string> outputcommit() {
  std::vector<std::string> faults;
  // The renames are not cut short: a signal meanwhile waits until they are done.
  sigset_t ends, before;
  sigemptyset(&ends);
  for (int sig : {SIGINT, SIGTERM, SIGHUP}) sigaddset(&ends, sig);
  sigprocmask(SIG_BLOCK, &ends, &before);
  for (const staged& s : stage)
    if (std::rename(s.part.c_str(), s.path.c_str()) != 0) {
      faults.push_back(s.path + ": " + std::strerror(errno));
      ::unlink(s.part.c_str());
    }
  sigprocmask(SIG_SETMASK, &before, nullptr);
  stage.clear();
  staging = false;
  return faults;
}

bool writepng(const std::string& path, int w, int h, const void* pixels, std::string& fault) {
  const auto* p = static_cast<const uint32_t*>(pixels);
  std::vector<uint32_t> rgb(p, p + std::size_t(w) * h);
  std::string bytes = pngrgb(w, h, rgb);
  if (bytes.empty()) {
    fault = path + ": the picture cannot be encoded";
    return false;
  }
  return writewhole(path, bytes, fault);
}
