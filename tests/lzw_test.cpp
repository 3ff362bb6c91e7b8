// The LZW coder read back by giflib's decoder: each picture, coded and put in
// a GIF of its own, decodes to its pixels (their low 4 bits).
#include "device/capture/lzw.h"

#include <gif_lib.h>
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace {

struct memoryfile {
  std::vector<uint8_t> bytes;
  std::size_t at = 0;
};

int readmemory(GifFileType* g, GifByteType* to, int n) {
  auto* f = static_cast<memoryfile*>(g->UserData);
  int k = int(std::min<std::size_t>(std::size_t(n), f->bytes.size() - f->at));
  std::memcpy(to, f->bytes.data() + f->at, std::size_t(k));
  f->at += std::size_t(k);
  return k;
}

void word(std::vector<uint8_t>& out, int v) {
  out.push_back(uint8_t(v));
  out.push_back(uint8_t(v >> 8));
}

// The pixels decoded from a GIF of one image, w x h, whose data the coder gave;
// empty if giflib refused it.
std::vector<uint8_t> roundtrip(lzwencoder& lzw, const uint8_t* px, std::ptrdiff_t stride, int w, int h) {
  memoryfile f;
  auto& b = f.bytes;
  b = {'G', 'I', 'F', '8', '9', 'a'};
  word(b, w);
  word(b, h);
  b.insert(b.end(), {0xB3, 0, 0});  // a global table of 16 colours
  for (int i = 0; i < 16; ++i) b.insert(b.end(), {uint8_t(i * 17), uint8_t(i * 17), uint8_t(i * 17)});
  b.push_back(0x2C);
  for (int v : {0, 0, w, h}) word(b, v);
  b.push_back(0);
  b.push_back(lzwencoder::codesize);
  lzw.encode(px, stride, w, h, b);
  b.push_back(0x3B);
  int err = 0;
  GifFileType* g = DGifOpen(&f, readmemory, &err);
  if (!g) return {};
  std::vector<uint8_t> out;
  if (DGifSlurp(g) == GIF_OK && g->ImageCount == 1)
    out.assign(g->SavedImages[0].RasterBits, g->SavedImages[0].RasterBits + std::size_t(w) * h);
  DGifCloseFile(g, &err);
  return out;
}

// The codes of the data as the format reads them (the decoder's own widths):
// true if they end with End of Information at the last byte, as they must;
// giflib stops at the last pixel and does not read it.
bool endsright(const std::vector<uint8_t>& data) {
  std::vector<uint8_t> bytes;
  for (std::size_t i = 0; i < data.size() && data[i] != 0; i += data[i] + 1u)
    bytes.insert(bytes.end(), data.begin() + std::ptrdiff_t(i) + 1, data.begin() + std::ptrdiff_t(i) + 1 + data[i]);
  const int clear = 16, end = 17;
  std::size_t bit = 0;
  int width = 5, avail = 18, previous = -1;
  for (;;) {
    if (bit + std::size_t(width) > bytes.size() * 8) return false;
    int code = 0;
    for (int k = 0; k < width; ++k, ++bit) code |= ((bytes[bit / 8] >> (bit % 8)) & 1) << k;
    if (code == end) return (bit + 7) / 8 == bytes.size();
    if (code == clear) {
      width = 5, avail = 18, previous = -1;
      continue;
    }
    if (code > avail) return false;
    if (previous >= 0 && avail < 4096 && ++avail == 1 << width && width < 12) ++width;
    previous = code;
  }
}

}  // namespace

TEST(Lzw, EveryPictureDecodesToItsPixels) {
  struct picture {
    const char* what;
    int w, h, stride;
    std::function<uint8_t(int x, int y)> pixel;
  };
  std::mt19937 rng(3);
  std::vector<uint8_t> noise(640 * 480);
  for (auto& v : noise) v = uint8_t(rng() % 16);
  const picture pictures[] = {
      {"one pixel", 1, 1, 1, [](int, int) { return uint8_t(9); }},
      {"one row, two colours", 700, 1, 700, [](int x, int) { return uint8_t(x % 2 ? 15 : 0); }},
      {"one column", 1, 300, 1, [](int, int y) { return uint8_t(y % 7); }},
      {"one colour, whole screen: runs only", 640, 480, 640, [](int, int) { return uint8_t(1); }},
      {"noise: the table full many times over", 640, 480, 640, [&](int x, int y) { return noise[y * 640 + x]; }},
      {"runs of every length, each colour", 640, 200, 640,
       [](int x, int y) { return uint8_t((x / (1 + y % 37)) % 16); }},
      {"a rectangle of a wider picture", 37, 23, 640, [](int x, int y) { return uint8_t((x * y) % 11); }},
      {"bytes above 15: their low bits", 64, 8, 64, [](int x, int y) { return uint8_t(16 * (x % 3) + y); }},
      {"text-like: short runs, few colours", 320, 64, 320,
       [](int x, int y) { return uint8_t(((x / 3 + y / 5) % 4 == 0) ? 10 : 1); }},
  };
  lzwencoder lzw;  // one coder for all: each picture starts it anew
  for (const picture& p : pictures) {
    std::vector<uint8_t> px(std::size_t(p.stride) * p.h, 0xEE);  // beyond the width: never coded
    std::vector<uint8_t> expect;
    for (int y = 0; y < p.h; ++y)
      for (int x = 0; x < p.w; ++x) {
        px[std::size_t(y) * p.stride + x] = p.pixel(x, y);
        expect.push_back(p.pixel(x, y) & 15);
      }
    EXPECT_EQ(roundtrip(lzw, px.data(), p.stride, p.w, p.h), expect) << p.what;
  }
  // Rows of noise of every length to 400: the last code falls where the codes
  // widen, or just before, for some of them.
  for (int n = 1; n <= 400; ++n) {
    std::vector<uint8_t> data;
    lzw.encode(noise.data(), n, n, 1, data);
    ASSERT_TRUE(endsright(data)) << "a row of " << n;
    ASSERT_EQ(roundtrip(lzw, noise.data(), n, n, 1), std::vector<uint8_t>(noise.begin(), noise.begin() + n)) << n;
  }
}

// Sub-blocks of at most 255 bytes, each after its length, a block of length 0
// last; a picture coded twice gives the same bytes.
TEST(Lzw, SubBlocksAndTheSameBytesAgain) {
  std::mt19937 rng(5);
  std::vector<uint8_t> px(200 * 100);
  for (auto& v : px) v = uint8_t(rng() % 16);
  lzwencoder lzw;
  std::vector<uint8_t> a, b;
  lzw.encode(px.data(), 200, 200, 100, a);
  lzw.encode(px.data(), 200, 200, 100, b);
  EXPECT_EQ(a, b);
  std::size_t i = 0, blocks = 0;
  while (i < a.size() && a[i] != 0) {
    i += a[i] + 1u;
    ++blocks;
  }
  EXPECT_GT(blocks, 1u);
  EXPECT_EQ(i + 1, a.size());  // the block of length 0 ends it
}
