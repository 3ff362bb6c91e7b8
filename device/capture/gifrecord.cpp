// Animated GIF recordings: frames are held back one present, because a frame's
// delay is known only when the next one comes. One picture is kept, the newest
// present; the rectangle where it differs from the one before is found as it
// comes, and only that part of it is copied. giflib writes the file's
// structure into memory; the pixels it is given already coded (EGifPutCode).
#include "device/capture/gifrecord.h"

#include <gif_lib.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "device/capture/shotfile.h"

static constexpr int mindelay = 2;         // hundredths; shorter ones are shown as 10
static constexpr int maxdelay = 65535;     // the field is a 16-bit word
static constexpr int colourbits = 4;       // 16 colours a frame
static_assert(colourbits == lzwencoder::codesize, "the coder's codes stand for the frame's colours");

static GifFileType* giffile(void* p) { return static_cast<GifFileType*>(p); }

static ColorMapObject* colourmap(const gifpalette& pal) {
  GifColorType colours[16];
  for (int i = 0; i < 16; ++i)
    colours[i] = {GifByteType(pal[i] >> 16), GifByteType(pal[i] >> 8), GifByteType(pal[i])};
  return GifMakeMapObject(16, colours);
}

// giflib's writes go to the bytes held; they reach the file when enough have
// come, and at the end.
struct gifsink {
  static int put(GifFileType* g, const GifByteType* bytes, int n) {
    auto* r = static_cast<gifrecorder*>(g->UserData);
    r->held.insert(r->held.end(), bytes, bytes + n);
    return n;
  }
};

// (Its writes cannot fail: those to the file are flush's.)
static std::string giferror(int code) {
  const char* s = GifErrorString(code);
  return s ? s : "GIF error";
}

bool gifrecorder::start(const std::string& p, std::string& why) {
  abandon();
  path = p;
  temp.clear();
  int fd = -1;
  struct stat st;
  if (p.empty() || p.back() == '/' || (stat(p.c_str(), &st) == 0 && S_ISDIR(st.st_mode))) {
    why = std::strerror(EISDIR);  // found now, not when the recording is renamed over it
    return false;
  }
  if (inplace(p)) {
    // A device or a pipe is written as it is; a pipe only while someone reads it.
    fd = open(p.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
      why = errno == ENXIO ? "a pipe that nobody reads" : std::strerror(errno);
      return false;
    }
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  } else {
    // A hidden name beside the file, as the shots have, this process's own; made
    // as any other file of the program (giflib's own open would make it readable
    // by its owner alone).
    for (int n = 0; fd < 0 && n < 100; ++n) {
      temp = hiddenname(p, n, ".tmp");
      fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
      if (fd < 0 && errno != EEXIST) break;
    }
    if (fd < 0) {
      why = std::strerror(errno);
      temp.clear();
      return false;
    }
  }
  int err = 0;
  GifFileType* g = EGifOpen(this, gifsink::put, &err);
  if (!g) {
    why = giferror(err);
    close(fd);
    why += removetemp();
    return false;
  }
  gif = g;
  handle = fd;
  held.clear();
  writeerror = 0;
  width = height = 0;
  haspending = anyshown = false;
  emitted = 0;
  written = 0;
  return true;
}

std::string gifrecorder::removetemp() {
  if (temp.empty()) return "";
  std::string left;
  if (unlink(temp.c_str()) != 0 && errno != ENOENT)
    left = " (its temporary file " + temp + " is left: " + std::strerror(errno) + ")";
  temp.clear();
  return left;
}

bool gifrecorder::flush() {
  std::size_t done = 0;
  while (done < held.size() && writeerror == 0) {
    ssize_t n = write(handle, held.data() + done, held.size() - done);
    if (n > 0)
      done += std::size_t(n);
    else if (n < 0 && errno != EINTR)
      writeerror = errno;
    else if (n == 0)
      writeerror = EIO;
  }
  held.clear();
  return writeerror == 0;
}

bool gifrecorder::fail(std::string& why) {
  if (why.empty()) why = writeerror ? std::strerror(writeerror) : gif ? giferror(giffile(gif)->Error) : "write failed";
  why += abandon();
  return false;
}

std::string gifrecorder::abandon() {
  if (!gif) return "";
  int err = 0;
  EGifCloseFile(giffile(gif), &err);
  gif = nullptr;
  held.clear();
  close(handle);
  handle = -1;
  return removetemp();
}

// The rectangle where the picture a differs from b in rows top..bottom, of
// those stamped after since if stamps are given (empty: x1 < x0); the rows that
// differ.
static void changed(const uint8_t* a, const uint8_t* b, int width, int top, int bottom, const uint64_t* stamps,
                    uint64_t since, int& x0, int& y0, int& x1, int& y1, std::vector<int>& differ) {
  y0 = bottom + 1, y1 = -1, x0 = width, x1 = -1;
  differ.clear();
  for (int y = top; y <= bottom; ++y) {
    if (stamps && stamps[y] <= since) continue;
    const uint8_t* ra = a + std::size_t(y) * width;
    const uint8_t* rb = b + std::size_t(y) * width;
    if (std::memcmp(ra, rb, std::size_t(width)) == 0) continue;
    differ.push_back(y);
    y0 = std::min(y0, y), y1 = y;
    int l = 0, r = width - 1;
    // Eight bytes at a time where they are equal (the rows differ somewhere).
    uint64_t wa, wb;
    for (; l + 8 <= width; l += 8) {
      std::memcpy(&wa, ra + l, 8);
      std::memcpy(&wb, rb + l, 8);
      if (wa != wb) break;
    }
    while (ra[l] == rb[l]) ++l;
    for (; r - 7 > l; r -= 8) {
      std::memcpy(&wa, ra + r - 7, 8);
      std::memcpy(&wb, rb + r - 7, 8);
      if (wa != wb) break;
    }
    while (ra[r] == rb[r]) --r;
    x0 = std::min(x0, l), x1 = std::max(x1, r);
  }
}

bool gifrecorder::frame(const uint8_t* px, int w, int h, const gifpalette& pal, double seconds, std::string& why,
                        int top, int bottom, const uint64_t* stamps, uint64_t since) {
  if (!gif) return false;
  if (width == 0) {
    // The picture's size and colours come from the first frame.
    width = w, height = h;
    globalpal = pal;
    ColorMapObject* map = colourmap(pal);
    EGifSetGifVersion(giffile(gif), true);
    bool ok = EGifPutScreenDesc(giffile(gif), width, height, colourbits, 0, map) == GIF_OK;
    GifFreeMapObject(map);
    // Played over and over, as viewers expect of an animated picture.
    static const GifByteType netscape[] = "NETSCAPE2.0";
    static const GifByteType loop[] = {1, 0, 0};  // sub-block 1: repeat forever
    ok = ok && EGifPutExtensionLeader(giffile(gif), APPLICATION_EXT_FUNC_CODE) == GIF_OK &&
         EGifPutExtensionBlock(giffile(gif), 11, netscape) == GIF_OK &&
         EGifPutExtensionBlock(giffile(gif), 3, loop) == GIF_OK &&
         EGifPutExtensionTrailer(giffile(gif)) == GIF_OK;
    if (!ok) return fail(why);
    pending.assign(std::size_t(width) * height, 0);
    startsecs = seconds;
  }
  // The present as the file's picture: cut or padded to its size.
  const uint8_t* rows = px;
  if (w != width || h != height) {
    scratch.assign(std::size_t(width) * height, 0);
    for (int y = 0; y < std::min(h, height); ++y)
      std::memcpy(&scratch[std::size_t(y) * width], px + std::size_t(y) * w, std::size_t(std::min(w, width)));
    rows = scratch.data();
    top = 0, bottom = height - 1;  // fitted: looked at whole
    stamps = nullptr;
  }
  top = std::max(top, 0), bottom = std::min(bottom, height - 1);
  // One pass over the picture finds what changed since the present before; the
  // present before is written only now, when its delay is known.
  int x0 = 0, y0 = 0, x1 = width - 1, y1 = height - 1;
  if (haspending) {
    changed(rows, pending.data(), width, top, bottom, stamps, since, x0, y0, x1, y1, differ);
    if (x1 < x0 && pal == pendingpal) return true;  // merged: the frame before shown longer
    if (!writepending(seconds, why)) return false;
    // Only what differs is copied: the rows that differ, between the rectangle's columns.
    for (int y : differ)
      std::memcpy(&pending[std::size_t(y) * width + x0], rows + std::size_t(y) * width + x0, std::size_t(x1 - x0 + 1));
  } else {
    std::memcpy(pending.data(), rows, pending.size());
  }
  pendingpal = pal;
  rect = {x0, y0, x1, y1};
  haspending = true;
  return true;
}

bool gifrecorder::writepending(double until, std::string& why) {
  GifFileType* g = giffile(gif);
  // The delay: the time on the clock since the first frame, less what the
  // delays before have given, so the rounding does not add up.
  // A picture held longer than the field takes keeps its longest delay; the
  // time beyond it is forgotten rather than lent to the frames after.
  long long due = std::llround((until - startsecs) * 100.0);
  if (due - emitted > maxdelay) emitted = due - maxdelay;
  long long delay = std::clamp<long long>(due - emitted, mindelay, maxdelay);
  emitted += delay;

  // The rectangle that changed since the frame before; all of the picture for
  // the first frame and a change of colours.
  int x0 = rect[0], y0 = rect[1], x1 = rect[2], y1 = rect[3];
  if (!anyshown || pendingpal != shownpal) x0 = 0, y0 = 0, x1 = width - 1, y1 = height - 1;

  GraphicsControlBlock gcb{DISPOSE_DO_NOT, false, int(delay), NO_TRANSPARENT_COLOR};
  GifByteType ext[4];
  std::size_t n = EGifGCBToExtension(&gcb, ext);
  if (EGifPutExtension(g, GRAPHICS_EXT_FUNC_CODE, int(n), ext) != GIF_OK) return fail(why);
  ColorMapObject* local = pendingpal == globalpal ? nullptr : colourmap(pendingpal);
  // giflib keeps its own copy of a frame's colour table and forgets it, unfreed,
  // at the next frame without one: it is freed here.
  if (g->Image.ColorMap) {
    GifFreeMapObject(g->Image.ColorMap);
    g->Image.ColorMap = nullptr;
  }
  bool ok = EGifPutImageDesc(g, x0, y0, x1 - x0 + 1, y1 - y0 + 1, false, local) == GIF_OK;
  if (local) GifFreeMapObject(local);
  // The pixels coded here (the code size giflib has written is the coder's):
  // the sub-blocks as they are, then the block of length 0.
  coded.clear();
  lzw.encode(&pending[std::size_t(y0) * width + x0], width, x1 - x0 + 1, y1 - y0 + 1, coded);
  for (std::size_t i = 0; ok && coded[i] != 0; i += coded[i] + 1u)
    ok = (i == 0 ? EGifPutCode(g, lzwencoder::codesize, &coded[i]) : EGifPutCodeNext(g, &coded[i])) == GIF_OK;
  ok = ok && EGifPutCodeNext(g, nullptr) == GIF_OK;
  if (!ok || (held.size() >= flushbytes && !flush())) return fail(why);
  shownpal = pendingpal;
  anyshown = true;
  haspending = false;
  ++written;
  return true;
}

bool gifrecorder::stop(double seconds, std::string& why) {
  if (!gif) return false;
  if (width == 0) {
    // Nothing was presented: a file of no frame is no recording.
    why = "no frame was shown" + abandon();
    return false;
  }
  if (haspending && !writepending(seconds, why)) return false;
  int err = 0;
  bool closed = EGifCloseFile(giffile(gif), &err) == GIF_OK;  // the trailer, into the bytes held
  gif = nullptr;
  if (!closed) why = giferror(err);
  else if (!flush()) why = std::strerror(writeerror);
  held.clear();
  int shut = close(handle), shuterror = errno;
  handle = -1;
  if (why.empty() && shut != 0) why = std::strerror(shuterror);
  if (!why.empty()) {
    why += removetemp();
    return false;
  }
  if (!temp.empty() && std::rename(temp.c_str(), path.c_str()) != 0) {
    why = std::strerror(errno) + removetemp();
    return false;
  }
  temp.clear();
  return true;
}
