/*
 * Decodes a PNG with libpng, turning palette, gray, 16-bit and alpha images alike into plain 8-bit
 * RGB.
 */
#include "tests/support/pngread.h"

#include <png.h>

#include <cstdio>

rgbpicture pngload(const std::string& path) {
  rgbpicture pic;
  FILE* fp = std::fopen(path.c_str(), "rb");
  if (!fp) return pic;
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  std::vector<png_byte> line;
  // A libpng error in the block jumps back here with a nonzero value, so the block is skipped and
  // the cleanup below still runs.
  if (info && !setjmp(png_jmpbuf(png))) {
    png_init_io(png, fp);
    png_read_info(png, info);
    png_set_expand(png);
    png_set_strip_16(png);
    png_set_strip_alpha(png);
    png_set_gray_to_rgb(png);
    // Must follow the conversions above, so that the row size counts converted bytes.
    png_read_update_info(png, info);
    const int w = png_get_image_width(png, info), h = png_get_image_height(png, info);
    line.resize(png_get_rowbytes(png, info));
    std::vector<uint32_t> pixels(std::size_t(w) * h);
    for (int y = 0; y < h; ++y) {
      png_read_row(png, line.data(), nullptr);
      for (int x = 0; x < w; ++x)
        pixels[std::size_t(y) * w + x] =
            uint32_t(line[3 * x]) << 16 | uint32_t(line[3 * x + 1]) << 8 | line[3 * x + 2];
    }
    // Set only after the last row, so a damaged file leaves pic empty, not half filled.
    pic = {w, h, std::move(pixels)};
  }
  png_destroy_read_struct(&png, &info, nullptr);
  std::fclose(fp);
  return pic;
}
