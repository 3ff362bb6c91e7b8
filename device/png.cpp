// PNG files written with libpng: 8-bit RGB pictures.
#include "device/png.h"

#include <png.h>

#include <cstdio>

// Write rows produced by row(y, buffer) into path; false on any failure.
template <class Row>
static bool writepng(const std::string& path, int w, int h, int depth, int type, std::size_t rowbytes, Row row) {
  FILE* fp = std::fopen(path.c_str(), "wb");
  if (!fp) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  bool ok = false;
  std::vector<png_byte> line(rowbytes);
  // A libpng error jumps back here with a nonzero value: the block is skipped with ok still false,
  // and the cleanup below runs. The vector line is built before this point, so no jump skips its
  // destructor.
  if (info && !setjmp(png_jmpbuf(png))) {
    png_init_io(png, fp);
    png_set_IHDR(png, info, w, h, depth, type, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < h; ++y) {
      row(y, line.data());
      png_write_row(png, line.data());
    }
    png_write_end(png, nullptr);
    ok = true;
  }
  png_destroy_write_struct(&png, &info);
  // fclose comes first so that the file is closed after a failure too; it also flushes, so a disk
  // full at that moment gives false.
  return std::fclose(fp) == 0 && ok;
}

bool pngsave(const std::string& path, int w, int h, const std::vector<uint32_t>& rgb) {
  return writepng(path, w, h, 8, PNG_COLOR_TYPE_RGB, std::size_t(w) * 3, [&](int y, png_byte* out) {
    // rgb must hold w * h pixels. The casts below keep the low byte, so 0x123456 gives 0x12, 0x34,
    // 0x56.
    const uint32_t* in = &rgb[std::size_t(y) * w];
    for (int x = 0; x < w; ++x) {
      out[3 * x] = png_byte(in[x] >> 16);
      out[3 * x + 1] = png_byte(in[x] >> 8);
      out[3 * x + 2] = png_byte(in[x]);
    }
  });
}
