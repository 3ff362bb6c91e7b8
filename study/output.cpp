// Whole files: written under a temporary name in the same folder, then renamed.
#include "study/output.h"

#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include "device/png.h"

namespace {

std::string temporary(const std::string& path) {
  return path + ".part" + std::to_string(getpid());
}

bool settle(const std::string& temp, const std::string& path, std::string& fault) {
  if (std::rename(temp.c_str(), path.c_str()) == 0) return true;
  fault = path + ": " + std::strerror(errno);
  std::remove(temp.c_str());
  return false;
}

}  // namespace

bool writewhole(const std::string& path, const std::string& bytes, std::string& fault) {
  std::string temp = temporary(path);
  std::FILE* f = std::fopen(temp.c_str(), "wb");
  if (!f) {
    fault = path + ": " + std::strerror(errno);
    return false;
  }
  bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  ok = std::fflush(f) == 0 && ok;
  int err = errno;
  ok = std::fclose(f) == 0 && ok;
  if (!ok) {
    fault = path + ": " + std::strerror(err ? err : EIO);
    std::remove(temp.c_str());
    return false;
  }
  return settle(temp, path, fault);
}

bool writepng(const std::string& path, int w, int h, const void* pixels, std::string& fault) {
  std::string temp = temporary(path);
  const auto* p = static_cast<const uint32_t*>(pixels);
  std::vector<uint32_t> rgb(p, p + std::size_t(w) * h);
  if (!pngsave(temp, w, h, rgb)) {
    fault = path + ": cannot be written";
    std::remove(temp.c_str());
    return false;
  }
  return settle(temp, path, fault);
}
