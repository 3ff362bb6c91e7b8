// The LZW coding of a GIF image's pixels, for pictures of 16 colours (pixel
// values 0..15, only their low 4 bits taken).
//
// The coding (GIF89a, appendix F), as written here:
// - the code size is 4: codes 0..15 stand for the pixels themselves, 16 is
//   Clear (the table starts anew), 17 End of Information, 18.. the strings
//   the coder adds, one after every code it writes;
// - codes are written 5 bits wide at first, least significant bit first,
//   packed into bytes from the lowest bit up; they grow a bit wider as soon as
//   the newest string's code needs it, up to 12 bits;
// - the first code is Clear; when the table is full (code 4095 given), Clear is
//   written again and the table starts anew; the last code is End of
//   Information;
// - the bytes go out in sub-blocks of at most 255, each after its length, and
//   a block of length 0 ends them.
// The table is a dense one, a code for every string and next pixel, so finding
// a string is one look-up; only the strings a picture added are forgotten after it.
// A run of one colour goes by strings, not pixel by pixel: the strings of that
// colour alone in the table are those of lengths 1..m, kept in order, so the
// coder knows at once how far one reaches into the run, also when the string
// of that colour goes on into the next row.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

class lzwencoder {
 public:
  static constexpr int codesize = 4;  // the code size byte that goes before the data
  static constexpr int colours = 1 << codesize;
  static constexpr int tablesize = 1 << 12;  // codes 0..4095

  lzwencoder();
  // Appends to out the coded width x height pixels at px, rows stride bytes
  // apart: the sub-blocks and the block of length 0 after them (not the code
  // size byte). A picture of no pixels is Clear, End of Information.
  void encode(const uint8_t* px, std::ptrdiff_t stride, int width, int height, std::vector<uint8_t>& out);

 private:
  void restart();

  // [code * 16 + pixel]: the code of that string and pixel, times 16 (where its
  // own strings begin), 0 none; a code's own 16 are cleared as it is given out.
  // The tables and the bytes are left as they come (only what is used of them
  // is ever written, and the pages that are never written never get memory).
  std::unique_ptr<uint16_t[]> next;
  int nextcode = 0;            // the code the next new string gets
  int width = 0;               // bits a code is written in now
  // runs[(k - 1) * 16 + p]: the code of p repeated k times, for k = 1..runlength[p].
  std::unique_ptr<uint16_t[]> runs;
  std::array<int, colours> runlength{};
  std::unique_ptr<uint8_t[]> bytes;  // the coded picture, before it is appended
  std::size_t room = 0;              // bytes of it
};
