// Animated GIF recordings of the emulated screen (GIF89a, the pixels coded by
// lzw.h).
//
// One frame per present, at the mode's own resolution and in its palette
// (attribute bytes 0..15):
// - a frame equal to the one before is merged into it (its time is added);
// - each frame stores only the rectangle that changed since the frame before
//   (the whole picture when the palette changed);
// - delays are the times between presents in hundredths of a second, the
//   remainders carried from frame to frame, never below 2 (browsers show
//   shorter delays as 10);
// - the file is written under a hidden temporary name beside it, this
//   process's own (.NAME.PID-N.tmp, shortened to fit the folder's limit of a
//   name), and renamed into place when the recording stops, so it is whole or
//   absent: of two recorders of one file, the one that stops last wins, whole.
//   A failed write (a full disk) removes the temporary file and says why, and
//   names the temporary file when it cannot be removed. The bytes are held and
//   written out in pieces of flushbytes.
// - the coded pixels of the last keptframes small frames are kept: a frame
//   equal to one of them, in the same place, takes its bytes again (the search
//   draws one state, then another, then the first again).
// - in a larger frame (a line moved over a plot) the pixels that did not change
//   are transparent, so they make long runs: the transparent colour is one
//   that no changed pixel of the frame has (the one of the frame before while
//   it will do); if the changed pixels have all 16, the frame is as it is.
// - a device or a pipe already there is written in place (a pipe only while a
//   reader holds it open).
// The picture size is the first frame's; a later frame of another size is cut
// or padded with colour 0 to it.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "device/capture/lzw.h"

using gifpalette = std::array<uint32_t, 16>;  // 0xRRGGBB of attributes 0..15

class gifrecorder {
 public:
  gifrecorder() = default;
  gifrecorder(const gifrecorder&) = delete;
  gifrecorder& operator=(const gifrecorder&) = delete;
  ~gifrecorder() { abandon(); }

  // Begin recording into path. False, with why, if the file cannot be made.
  bool start(const std::string& path, std::string& why);
  bool recording() const { return handle >= 0; }
  const std::string& file() const { return path; }
  // A present: w x h attribute bytes (row-major, 0..15) shown in pal, at
  // seconds on the pace's clock; rows outside top..bottom are those of the
  // present before (top > bottom: all of them), and so are the columns of row
  // y outside lefts[y]..rights[y], if they are given (one a row; left > right:
  // all of the row). False (recording abandoned) on a write fault.
  bool frame(const uint8_t* px, int w, int h, const gifpalette& pal, double seconds, std::string& why,
             int top = 0, int bottom = 1 << 30, const int16_t* lefts = nullptr, const int16_t* rights = nullptr);
  // Whether a present was taken since the start.
  bool begun() const { return width != 0; }
  // The last frame shown until seconds; the file renamed into place.
  bool stop(double seconds, std::string& why);
  // Remove the temporary file, keep nothing: "" or, when it cannot be removed,
  // words naming it, to be added to the reason.
  std::string abandon();
  int frames() const { return written; }

 private:
  static constexpr std::size_t flushbytes = 1 << 16;

  bool writepending(double until, std::string& why);
  bool flush();  // the bytes held written out; false, with writeerror, if they could not be
  bool fail(std::string& why);
  std::string removetemp();  // as abandon's answer

  int handle = -1;              // the file written, -1 when not recording
  std::vector<uint8_t> held;    // bytes not yet written to handle
  int writeerror = 0;           // errno of the write that failed
  lzwencoder lzw;
  // A small frame coded lately: where it is, its pixels, their code.
  struct codedframe {
    std::array<int, 4> rect{};  // x0, y0, width, height
    uint64_t hash = 0;          // of the pixels
    uint64_t used = 0;          // when it was last written
    std::vector<uint8_t> pixels, coded;
  };
  static constexpr std::size_t keptframes = 256, keptpixels = 4096;
  std::vector<codedframe> kept;
  std::unordered_multimap<uint64_t, std::size_t> keptby;  // the places in kept of each hash
  uint64_t uses = 0;
  void code(int x0, int y0, int w, int h);  // the pixels of pending there, coded, into held
  // The pixels of pending there with those equal in under as clear, into
  // masked; false if no colour will do for clear.
  bool mask(int x0, int y0, int w, int h);
  std::vector<uint8_t> under;   // what the newest present's rectangle covers of the one before (if larger)
  std::vector<uint8_t> masked;  // a frame's pixels, the unchanged ones clear
  int clear = 15;               // the transparent colour of the frame before, tried first
  std::string path, temp;
  int width = 0, height = 0;
  std::vector<uint8_t> pending;         // the newest present
  std::array<int, 4> rect{};            // where it differs from the frame before: x0, y0, x1, y1
  std::vector<uint8_t> scratch;         // a present of another size, fitted
  std::vector<int> differ;              // the rows where the newest present differs from the one before
  gifpalette shownpal{}, pendingpal{}, globalpal{};  // of the last frame written, the newest, the file's
  bool haspending = false, anyshown = false;
  double startsecs = 0;
  long long emitted = 0;  // hundredths of a second written as delays so far
  int written = 0;
};
