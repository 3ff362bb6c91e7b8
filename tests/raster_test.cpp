// The quality raster saved as a one-bit PNG at its dot resolution.
#include <gtest/gtest.h>
#include <png.h>

#include <cstdio>

#include "device/capture/raster.h"
#include "outputfixture.h"
#include "tests/support/readfile.h"

namespace {

struct image {
  int width = 0, height = 0, depth = 0, colour = 0;
  std::vector<uint8_t> grey;  // one byte per pixel
  bool ink(int x, int y) const { return grey[std::size_t(y) * width + x] == 0; }
};

// The header fields as stored (IHDR right after the signature), the pixels
// through the simplified reader.
image readpng(const std::string& path) {
  image im;
  const std::string b = readfile(path);
  if (b.size() < 26) return im;
  auto be32 = [&](int i) {
    return int(uint8_t(b[i])) << 24 | int(uint8_t(b[i + 1])) << 16 | int(uint8_t(b[i + 2])) << 8 |
           int(uint8_t(b[i + 3]));
  };
  im.depth = uint8_t(b[24]);
  im.colour = uint8_t(b[25]);
  png_image p{};
  p.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&p, b.data(), b.size())) return im;
  p.format = PNG_FORMAT_GRAY;
  im.width = be32(16);
  im.height = be32(20);
  im.grey.resize(PNG_IMAGE_SIZE(p));
  png_image_finish_read(&p, nullptr, im.grey.data(), 0, nullptr);
  return im;
}

struct savecase {
  const char* name;
  int16_t mode;
  int width, height;
  float x, y;      // a point of the picture
  int dx, dy;      // its dot
};
class RasterSave : public ::testing::TestWithParam<savecase> {};

TEST_P(RasterSave, DotsAtTheirResolution) {
  const savecase& c = GetParam();
  librarystate(479);
  int16_t mode = c.mode;
  page(mode, 0);
  pointout(c.x, c.y, 15);
  std::string path = outputscratch() + "/raster-" + c.name + ".png";
  ASSERT_TRUE(rastersave(path));
  image im = readpng(path);
  EXPECT_EQ(im.width, c.width);
  EXPECT_EQ(im.height, c.height);
  EXPECT_EQ(im.depth, 1);
  EXPECT_EQ(im.colour, PNG_COLOR_TYPE_GRAY);
  int ink = 0;
  for (int y = 0; y < im.height; ++y)
    for (int x = 0; x < im.width; ++x) ink += im.ink(x, y);
  EXPECT_EQ(ink, c.mode == 3 ? 2 : 1);
  EXPECT_TRUE(im.ink(c.dx, c.dy));
}

INSTANTIATE_TEST_SUITE_P(Layouts, RasterSave,
                         ::testing::Values(savecase{"medium", 1, 640, 1050, 100, 200.5f, 100, 601},
                                           savecase{"small", 2, 1280, 700, 100.5f, 200.5f, 201, 401},
                                           savecase{"proportional", 3, 640, 866, 639, 349, 639, 864}),
                         [](const auto& i) { return std::string(i.param.name); });

TEST(RasterSave, NoRasterNoFile) {
  librarystate(479);
  int16_t mode = 0;
  page(mode, 0);
  std::string path = outputscratch() + "/none.png";
  std::remove(path.c_str());
  EXPECT_FALSE(rastersave(path));
  EXPECT_FALSE(std::filesystem::exists(path));
}

TEST(RasterSave, UnwritablePathIsRefused) {
  librarystate(349);
  int16_t mode = 1;
  page(mode, 0);
  EXPECT_FALSE(rastersave(outputscratch() + "/no/such/dir/r.png"));
}

}  // namespace
