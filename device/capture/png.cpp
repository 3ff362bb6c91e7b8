// PNG files written with libpng: encoded in memory, then saved as a shot file,
// so that a failing disk never leaves half a picture.
#include "device/capture/png.h"

#include <png.h>

#include "device/capture/shotfile.h"

// libpng's own reports go nowhere: a failure is ours to tell.
static void pngfault(png_structp png, png_const_charp) { png_longjmp(png, 1); }
static void pngwarning(png_structp, png_const_charp) {}
static void pngappend(png_structp png, png_bytep data, png_size_t n) {
  static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(data), n);
}
static void pngflush(png_structp) {}

// The bytes of rows produced by row(y, buffer); "" on any failure.
static std::string encode(int w, int h, int depth, int type, std::size_t rowbytes,
                          const std::function<void(int, uint8_t*)>& row) {
  std::string out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, pngfault, pngwarning);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  std::vector<png_byte> line(rowbytes);
  volatile bool ok = false;  // set after the setjmp, read after a longjmp
  if (info && !setjmp(png_jmpbuf(png))) {
    png_set_write_fn(png, &out, pngappend, pngflush);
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
  png_destroy_write_struct(&png, info ? &info : nullptr);
  return ok ? out : std::string();
}

std::string pngrgb(int w, int h, const std::vector<uint32_t>& rgb) {
  return encode(w, h, 8, PNG_COLOR_TYPE_RGB, std::size_t(w) * 3, [&](int y, uint8_t* out) {
    const uint32_t* in = &rgb[std::size_t(y) * w];
    for (int x = 0; x < w; ++x) {
      out[3 * x] = png_byte(in[x] >> 16);
      out[3 * x + 1] = png_byte(in[x] >> 8);
      out[3 * x + 2] = png_byte(in[x]);
    }
  });
}

std::string pnggrey1(int w, int h, const std::function<void(int, uint8_t*)>& row) {
  return encode(w, h, 1, PNG_COLOR_TYPE_GRAY, std::size_t(w + 7) / 8, row);
}

bool pngsave(const std::string& path, int w, int h, const std::vector<uint32_t>& rgb) {
  std::string bytes = pngrgb(w, h, rgb);
  if (bytes.empty()) {
    shotfailed(path, "the picture cannot be encoded");
    return false;
  }
  return shotsave(path, bytes);
}
