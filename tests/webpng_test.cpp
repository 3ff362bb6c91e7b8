// The web build's own PNG writer (web/include/png.h, used there in place of
// libpng) read back by libpng: every chunk's CRC, the zlib stream's blocks and
// its Adler-32 as libpng and zlib check them, and every pixel.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include "tests/support/pngread.h"

// In a namespace of its own: its calls bear libpng's names.
namespace webpng {
#include "web/include/png.h"
}

namespace {

void append(webpng::png_structp p, webpng::png_bytep data, webpng::png_size_t n) {
  static_cast<std::string*>(webpng::png_get_io_ptr(p))->append(reinterpret_cast<const char*>(data), n);
}

// The file of a w x h picture of the given depth and type, rows from row(y, buffer).
template <typename Row>
std::string written(int w, int h, int depth, int type, std::size_t rowbytes, Row row) {
  std::string out;
  webpng::png_structp p = webpng::png_create_write_struct("", nullptr, nullptr, nullptr);
  webpng::png_infop info = webpng::png_create_info_struct(p);
  webpng::png_set_write_fn(p, &out, append, nullptr);
  webpng::png_set_IHDR(p, info, w, h, depth, type, 0, 0, 0);
  webpng::png_write_info(p, info);
  std::vector<uint8_t> line(rowbytes);
  for (int y = 0; y < h; ++y) {
    row(y, line.data());
    webpng::png_write_row(p, line.data());
  }
  webpng::png_write_end(p, nullptr);
  webpng::png_destroy_write_struct(&p, &info);
  return out;
}

rgbpicture readback(const std::string& bytes) {
  const std::string path =
      (std::filesystem::temp_directory_path() / ("webpng-" + std::to_string(getpid()) + ".png")).string();
  FILE* f = std::fopen(path.c_str(), "wb");
  std::fwrite(bytes.data(), 1, bytes.size(), f);
  std::fclose(f);
  rgbpicture pic = pngload(path);
  std::remove(path.c_str());
  return pic;
}

uint32_t colour(int x, int y) { return uint32_t(x * 2654435761u ^ y * 40503u) & 0xFFFFFF; }

}  // namespace

TEST(WebPng, CrcOfTheCheckString) {
  const std::string check = "123456789";
  EXPECT_EQ(webpng::pngweb::crc(reinterpret_cast<const uint8_t*>(check.data()), check.size()) ^ 0xFFFFFFFFu,
            0xCBF43926u);
}

// Sizes whose image data (a filter byte and the row, for every row) is one
// byte, a few bytes left over after eights, exactly one stored block of
// 65535 bytes (28 x 771: 85 bytes a row), a byte more, and the screen.
TEST(WebPng, RgbAsLibpngReadsIt) {
  const struct {
    int w, h;
  } sizes[] = {{1, 1}, {3, 5}, {7, 2}, {28, 771}, {28, 772}, {640, 480}};
  for (const auto& s : sizes) {
    SCOPED_TRACE(std::to_string(s.w) + " x " + std::to_string(s.h));
    const rgbpicture pic = readback(written(s.w, s.h, 8, 2, std::size_t(s.w) * 3, [&](int y, uint8_t* out) {
      for (int x = 0; x < s.w; ++x) {
        const uint32_t c = colour(x, y);
        out[3 * x] = uint8_t(c >> 16), out[3 * x + 1] = uint8_t(c >> 8), out[3 * x + 2] = uint8_t(c);
      }
    }));
    ASSERT_EQ(pic.width, s.w);
    ASSERT_EQ(pic.height, s.h);
    for (int y = 0; y < s.h; ++y)
      for (int x = 0; x < s.w; ++x) ASSERT_EQ(pic.pixels[std::size_t(y) * s.w + x], colour(x, y)) << x << "," << y;
  }
}

// One bit of grey a pixel, as the rasters are written: libpng widens 1 to white.
TEST(WebPng, OneBitGreyAsLibpngReadsIt) {
  const int w = 13, h = 9;
  const rgbpicture pic = readback(written(w, h, 1, 0, 2, [&](int y, uint8_t* out) {
    out[0] = out[1] = 0;
    for (int x = 0; x < w; ++x)
      if (colour(x, y) & 1) out[x / 8] |= uint8_t(0x80 >> (x % 8));
  }));
  ASSERT_EQ(pic.width, w);
  ASSERT_EQ(pic.height, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      EXPECT_EQ(pic.pixels[std::size_t(y) * w + x], colour(x, y) & 1 ? 0xFFFFFFu : 0u) << x << "," << y;
}
