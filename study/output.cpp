// Whole files: written under a temporary name in the same folder, then renamed
// (the device's shot files do the work).
#include "study/output.h"

#include <cstdint>
#include <vector>

#include "device/capture/png.h"
#include "device/capture/shotfile.h"

bool writewhole(const std::string& path, const std::string& bytes, std::string& fault) {
  std::string why = shotwrite(path, bytes);
  if (why.empty()) return true;
  fault = path + ": " + why;
  return false;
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
