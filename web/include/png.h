// The few libpng calls that png.cpp and raster.cpp make, for the web build (where
// no libpng is at hand): the same calls write a valid PNG whose image data is
// deflate's stored blocks, uncompressed. Only what those two files use is here.
#pragma once
#include <algorithm>
#include <array>
#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <vector>

#define PNG_LIBPNG_VER_STRING "web"
#define PNG_COLOR_TYPE_GRAY 0
#define PNG_COLOR_TYPE_RGB 2
#define PNG_INTERLACE_NONE 0
#define PNG_COMPRESSION_TYPE_DEFAULT 0
#define PNG_FILTER_TYPE_DEFAULT 0

using png_byte = unsigned char;
using png_bytep = png_byte*;
using png_const_charp = const char*;
using png_size_t = std::size_t;
struct png_struct_def;
using png_structp = png_struct_def*;
using png_rw_ptr = void (*)(png_structp, png_bytep, png_size_t);
using png_flush_ptr = void (*)(png_structp);
using png_error_ptr = void (*)(png_structp, png_const_charp);
struct png_struct_def {
  std::jmp_buf jump;
  void* io = nullptr;
  png_rw_ptr write = nullptr;
  uint32_t width = 0, height = 0;
  int depth = 8, type = 0;
  std::vector<png_byte> data;  // filter byte + row, for every row
};
struct png_info_def {};
using png_infop = png_info_def*;

#define png_jmpbuf(p) ((p)->jump)

namespace pngweb {
// The CRC eight bytes at a time (slicing by eight): table k holds the CRC of
// a byte followed by k zero bytes, so the eight lookups of a word add up to
// the eight steps of the byte at a time; the bytes left over go one by one.
inline uint32_t crc(const png_byte* p, std::size_t n, uint32_t c = 0xFFFFFFFFu) {
  static const auto table = [] {
    std::array<std::array<uint32_t, 256>, 8> t{};
    for (uint32_t b = 0; b < 256; ++b) {
      uint32_t v = b;
      for (int k = 0; k < 8; ++k) v = v & 1 ? 0xEDB88320u ^ (v >> 1) : v >> 1;
      t[0][b] = v;
    }
    for (int k = 1; k < 8; ++k)
      for (uint32_t b = 0; b < 256; ++b) t[k][b] = t[0][t[k - 1][b] & 0xFF] ^ (t[k - 1][b] >> 8);
    return t;
  }();
  for (; n >= 8; n -= 8, p += 8) {
    const uint32_t lo = c ^ (uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24);
    c = table[7][lo & 0xFF] ^ table[6][(lo >> 8) & 0xFF] ^ table[5][(lo >> 16) & 0xFF] ^ table[4][lo >> 24] ^
        table[3][p[4]] ^ table[2][p[5]] ^ table[1][p[6]] ^ table[0][p[7]];
  }
  for (; n > 0; --n, ++p) c = table[0][(c ^ *p) & 0xFF] ^ (c >> 8);
  return c;
}
// A 32-bit word, most significant byte first: into four bytes at o, or after a vector's end.
inline void be32(png_byte* o, uint32_t x) {
  for (int k = 0; k < 4; ++k) o[k] = png_byte(x >> (24 - 8 * k));
}
inline void be32(std::vector<png_byte>& v, uint32_t x) {
  png_byte b[4];
  be32(b, x);
  v.insert(v.end(), b, b + 4);
}
inline void out(png_structp p, const png_byte* data, std::size_t n) {
  p->write(p, const_cast<png_bytep>(data), n);
}
// A chunk written a piece at a time, its CRC kept as it goes: the length and
// type (start), the body's pieces (put), the CRC (end).
struct chunkwriter {
  png_structp p;
  uint32_t sum = 0xFFFFFFFFu;
  chunkwriter(png_structp p, const char* type, std::size_t body) : p(p) {
    png_byte head[8];
    be32(head, uint32_t(body));
    std::copy(type, type + 4, head + 4);
    out(p, head, 8);
    sum = crc(head + 4, 4, sum);
  }
  void put(const png_byte* data, std::size_t n) {
    out(p, data, n);
    sum = crc(data, n, sum);
  }
  void end() {
    png_byte c[4];
    be32(c, sum ^ 0xFFFFFFFFu);
    out(p, c, 4);
  }
};
inline void chunk(png_structp p, const char* type, const std::vector<png_byte>& body) {
  chunkwriter c(p, type, body.size());
  c.put(body.data(), body.size());
  c.end();
}
}  // namespace pngweb

inline png_structp png_create_write_struct(const char*, void*, png_error_ptr, png_error_ptr) {
  return new png_struct_def;
}
inline png_infop png_create_info_struct(png_structp) { return new png_info_def; }
inline void png_destroy_write_struct(png_structp* p, png_infop* i) {
  if (p) delete *p, *p = nullptr;
  if (i) delete *i, *i = nullptr;
}
inline void png_set_write_fn(png_structp p, void* io, png_rw_ptr write, png_flush_ptr) {
  p->io = io, p->write = write;
}
inline void* png_get_io_ptr(png_structp p) { return p->io; }
[[noreturn]] inline void png_longjmp(png_structp p, int value) { std::longjmp(p->jump, value); }
inline void png_set_IHDR(png_structp p, png_infop, uint32_t w, uint32_t h, int depth, int type, int, int, int) {
  p->width = w, p->height = h, p->depth = depth, p->type = type;
}
inline void png_write_info(png_structp p, png_infop) {
  static const png_byte signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  pngweb::out(p, signature, 8);
  std::vector<png_byte> h;
  pngweb::be32(h, p->width);
  pngweb::be32(h, p->height);
  h.insert(h.end(), {png_byte(p->depth), png_byte(p->type), 0, 0, 0});
  pngweb::chunk(p, "IHDR", h);
}
inline void png_write_row(png_structp p, const png_byte* row) {
  int channels = p->type == PNG_COLOR_TYPE_RGB ? 3 : 1;
  std::size_t bytes = (std::size_t(p->width) * channels * p->depth + 7) / 8;
  if (p->data.empty()) p->data.reserve((bytes + 1) * p->height);
  p->data.push_back(0);
  p->data.insert(p->data.end(), row, row + bytes);
}
// The rows as a zlib stream of stored blocks, written from the rows as they
// lie, then the end.
inline void png_write_end(png_structp p, png_infop) {
  const std::vector<png_byte>& d = p->data;
  const std::size_t blocks = d.empty() ? 1 : (d.size() + 65534) / 65535;
  pngweb::chunkwriter c(p, "IDAT", 2 + 5 * blocks + d.size() + 4);
  const png_byte zlib[2] = {0x78, 0x01};
  c.put(zlib, 2);
  std::size_t at = 0;
  do {
    std::size_t n = d.size() - at < 65535 ? d.size() - at : 65535;
    const png_byte head[5] = {png_byte(at + n == d.size() ? 1 : 0), png_byte(n), png_byte(n >> 8), png_byte(~n),
                              png_byte(~n >> 8)};
    c.put(head, 5);
    c.put(d.data() + at, n);
    at += n;
  } while (at < d.size());
  // Adler-32, reduced every 5552 bytes (the most that cannot overflow).
  uint32_t a = 1, b = 0;
  for (std::size_t i = 0; i < d.size();) {
    for (std::size_t end = std::min(d.size(), i + 5552); i < end; ++i) a += d[i], b += a;
    a %= 65521, b %= 65521;
  }
  png_byte adler[4];
  pngweb::be32(adler, (b << 16) | a);
  c.put(adler, 4);
  c.end();
  pngweb::chunk(p, "IEND", {});
}
