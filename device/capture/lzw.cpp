// The LZW coder of GIF images of 16 colours (lzw.h).
#include "device/capture/lzw.h"

#include <algorithm>

namespace {

constexpr int colours = 1 << lzwencoder::codesize;  // pixel values, each its own code
constexpr int pixelmask = colours - 1;
constexpr int clearcode = colours;                  // the table starts anew
constexpr int endcode = colours + 1;                // End of Information
constexpr int firstfree = colours + 2;              // the first string's code
constexpr int maxbits = 12;                         // the widest code
constexpr int tablesize = 1 << maxbits;             // codes 0..4095
constexpr int blockmax = 255;                       // bytes in a sub-block

// Codes packed into bytes, least significant bit first, the bytes into
// sub-blocks as they come.
class bitsink {
 public:
  explicit bitsink(std::vector<uint8_t>& to) : out(to), count(to.size()) { out.push_back(0); }
  void put(int code, int width) {
    bits |= uint64_t(code) << held;
    for (held += width; held >= 8; held -= 8, bits >>= 8) byte(uint8_t(bits));
  }
  // The bits left, and the block of length 0.
  void finish() {
    if (held > 0) byte(uint8_t(bits));
    out.push_back(0);
  }

 private:
  void byte(uint8_t b) {
    if (out[count] == blockmax) {
      count = out.size();
      out.push_back(0);
    }
    out.push_back(b);
    ++out[count];
  }
  std::vector<uint8_t>& out;
  std::size_t count;  // where the length of the sub-block being filled is
  uint64_t bits = 0;
  int held = 0;       // bits in bits not yet out
};

}  // namespace

lzwencoder::lzwencoder() : next(std::size_t(tablesize) * colours, 0), nextcode(firstfree), width(codesize + 1) {}

// The strings added since the last start forgotten: those that go on from a
// pixel's own code, and from the codes given out.
void lzwencoder::restart() {
  std::fill(next.begin(), next.begin() + colours * colours, 0);
  std::fill(next.begin() + firstfree * colours, next.begin() + std::size_t(nextcode) * colours, 0);
  nextcode = firstfree;
  width = codesize + 1;
}

void lzwencoder::encode(const uint8_t* px, std::ptrdiff_t stride, int w, int h, std::vector<uint8_t>& out) {
  restart();
  bitsink sink(out);
  sink.put(clearcode, width);
  if (w > 0 && h > 0) {
    uint16_t* table = next.data();
    int prefix = px[0] & pixelmask;  // the code of the string read so far
    for (int y = 0; y < h; ++y) {
      const uint8_t* row = px + y * stride;
      for (int x = y == 0 ? 1 : 0; x < w; ++x) {
        int p = row[x] & pixelmask;
        uint16_t& then = table[prefix * colours + p];
        if (then) {
          prefix = then;
          continue;
        }
        // The string read so far goes out; it and this pixel are a new string.
        sink.put(prefix, width);
        then = uint16_t(nextcode);
        // The reader widens its codes when the code it would give next needs it.
        if (nextcode == 1 << width && width < maxbits) ++width;
        if (++nextcode == tablesize) {
          sink.put(clearcode, width);
          restart();
          table = next.data();
        }
        prefix = p;
      }
    }
    sink.put(prefix, width);
    // The reader adds a string after that code too, and may widen for the next.
    if (nextcode == 1 << width && width < maxbits) ++width;
  }
  sink.put(endcode, width);
  sink.finish();
}
