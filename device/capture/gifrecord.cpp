// Animated GIF recordings: frames are held back one present, because a frame's
// delay is known only when the next one comes. One picture is kept, the newest
// present; the rectangle where it differs from the one before is found as it
// comes, and only that part of it is copied. The file's bytes (GIF89a) are
// put together in memory and written out in pieces.
#include "device/capture/gifrecord.h"

#include <algorithm>
#include <bit>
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

// The blocks of the file (GIF89a).
static constexpr uint8_t extensionintroducer = 0x21, imageseparator = 0x2C, trailer = 0x3B;
static constexpr uint8_t graphiccontrollabel = 0xF9, applicationlabel = 0xFF;
static constexpr uint8_t colourtableflag = 0x80;  // in a descriptor's packed byte; the table's size is 2^(n + 1)
static constexpr uint8_t keepframe = 1 << 2;      // graphic control: disposal 1, the frame left in place
static constexpr uint8_t notransparent = 0xFF;    // graphic control's unused colour index (no transparency flag)
static constexpr uint8_t transparency = 1;        // graphic control: the colour index given is transparent

static void word(std::vector<uint8_t>& out, int v) {
  out.push_back(uint8_t(v));
  out.push_back(uint8_t(v >> 8));
}

static void colourtable(std::vector<uint8_t>& out, const gifpalette& pal) {
  uint8_t table[3 * std::tuple_size_v<gifpalette>];
  for (std::size_t i = 0; i < pal.size(); ++i)
    table[3 * i] = uint8_t(pal[i] >> 16), table[3 * i + 1] = uint8_t(pal[i] >> 8), table[3 * i + 2] = uint8_t(pal[i]);
  out.insert(out.end(), table, table + sizeof table);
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
    // as any other file of the program (the umask decides who reads it).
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
  handle = fd;
  held.clear();
  held.reserve(flushbytes + flushbytes / 2);  // once: mostly it is written out before it is full
  writeerror = 0;
  width = height = 0;
  haspending = anyshown = false;
  clear = 15;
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
  if (why.empty()) why = std::strerror(writeerror ? writeerror : EIO);
  why += abandon();
  return false;
}

std::string gifrecorder::abandon() {
  if (handle < 0) return "";
  held.clear();
  close(handle);
  handle = -1;
  return removetemp();
}

// Rows are compared a word at a time; the bytes of a word in the order of the
// picture are its lowest first on a little-endian machine, its highest first
// on a big-endian one.
using word64 = uint64_t;
static word64 loaded(const uint8_t* p) {
  word64 w;
  std::memcpy(&w, p, sizeof w);
  return w;
}
static uint32_t loaded32(const uint8_t* p) {
  uint32_t w;
  std::memcpy(&w, p, sizeof w);
  return w;
}
static int firstbyte(word64 differ) {  // of a word that is not 0
  return std::endian::native == std::endian::little ? std::countr_zero(differ) / 8 : std::countl_zero(differ) / 8;
}
static int lastbyte(word64 differ) {
  return 7 - (std::endian::native == std::endian::little ? std::countl_zero(differ) : std::countr_zero(differ)) / 8;
}

// Whether the blockbytes at a and b differ (a loop the compiler makes a vector
// one, where it is not inlined).
static constexpr int blockbytes = 64;
[[gnu::noinline]] static bool blockdiffers(const uint8_t* a, const uint8_t* b) {
  word64 m = 0;
  for (int k = 0; k < blockbytes; k += 8) m |= loaded(a + k) ^ loaded(b + k);
  return m != 0;
}

static constexpr bool little = std::endian::native == std::endian::little;

// Where rows a and b of n bytes first differ; n if nowhere. The bytes after
// the last whole word are the last word's, those before them known equal.
static int leftmost(const uint8_t* a, const uint8_t* b, int n) {
  int l = 0;
  while (l + blockbytes <= n && !blockdiffers(a + l, b + l)) l += blockbytes;
  for (; l + 8 <= n; l += 8)
    if (word64 d = loaded(a + l) ^ loaded(b + l)) return l + firstbyte(d);
  if (l < n && n >= 8) {
    word64 d = loaded(a + n - 8) ^ loaded(b + n - 8);
    return d ? n - 8 + firstbyte(d) : n;
  }
  while (l < n && a[l] == b[l]) ++l;
  return l;
}

// Where they last differ at or after from; from - 1 if nowhere there. The
// bytes before the first whole word are in the word that ends where it
// begins, less those before from (they may differ, as the word may begin
// before the row: at least 8 bytes of it).
static int rightmost(const uint8_t* a, const uint8_t* b, int n, int from) {
  int r = n;  // the bytes from r on are equal
  while (r - blockbytes >= from && !blockdiffers(a + r - blockbytes, b + r - blockbytes)) r -= blockbytes;
  for (; r - 8 >= from; r -= 8)
    if (word64 d = loaded(a + r - 8) ^ loaded(b + r - 8)) return r - 8 + lastbyte(d);
  if (little && r > from && r >= 8) {
    word64 d = (loaded(a + r - 8) ^ loaded(b + r - 8)) & ~word64(0) << 8 * (from - (r - 8));
    return d ? r - 8 + lastbyte(d) : from - 1;
  }
  while (r > from && a[r - 1] == b[r - 1]) --r;
  return r - 1;
}

// Whether rows a and b of n bytes are the same: the library's compare for
// long ones; a change mostly has a few words in a row, where a call costs more
// than the compare (the last word taken where the row ends).
static bool samebytes(const uint8_t* a, const uint8_t* b, int n) {
  if (n > blockbytes) return std::memcmp(a, b, std::size_t(n)) == 0;
  if (n >= 8) {
    word64 d = loaded(a + n - 8) ^ loaded(b + n - 8);
    for (int k = 0; k + 8 < n; k += 8) d |= loaded(a + k) ^ loaded(b + k);
    return d == 0;
  }
  if (n >= 4) return ((loaded32(a) ^ loaded32(b)) | (loaded32(a + n - 4) ^ loaded32(b + n - 4))) == 0;
  for (int k = 0; k < n; ++k)
    if (a[k] != b[k]) return false;
  return true;
}

// The rectangle where the picture a differs from b in rows top..bottom, in
// each row between its left and right columns if they are given (empty:
// x1 < x0); the rows that differ. A row's right end is looked for only beyond
// the rectangle so far.
static void changed(const uint8_t* a, const uint8_t* b, int width, int top, int bottom, const int16_t* lefts,
                    const int16_t* rights, int& x0, int& y0, int& x1, int& y1, std::vector<int>& differ) {
  y0 = bottom + 1, y1 = -1, x0 = width, x1 = -1;
  differ.clear();
  for (int y = top; y <= bottom; ++y) {
    int from = lefts ? std::max<int>(lefts[y], 0) : 0, to = rights ? std::min<int>(rights[y], width - 1) : width - 1;
    if (from > to) continue;
    const uint8_t* ra = a + std::size_t(y) * width;
    const uint8_t* rb = b + std::size_t(y) * width;
    int l, r;
    if (little && to - from < 8 && to >= 7) {
      // Fewer than 8 (a line's few pixels): the word that ends where they do,
      // less the bytes before them.
      word64 d = (loaded(ra + to - 7) ^ loaded(rb + to - 7)) >> 8 * (7 - (to - from));
      if (d == 0) continue;
      l = from + firstbyte(d), r = from + lastbyte(d);
    } else {
      if (samebytes(ra + from, rb + from, to - from + 1)) continue;
      l = from + leftmost(ra + from, rb + from, to - from + 1);
      r = rightmost(ra, rb, to + 1, std::max(l, x1 + 1));
    }
    differ.push_back(y);
    y0 = std::min(y0, y), y1 = y;
    x0 = std::min(x0, l);
    x1 = std::max(x1, r);
  }
}

bool gifrecorder::frame(const uint8_t* px, int w, int h, const gifpalette& pal, double seconds, std::string& why,
                        int top, int bottom, const int16_t* lefts, const int16_t* rights) {
  if (handle < 0) return false;
  if (width == 0) {
    // The picture's size and colours come from the first frame: the header,
    // the screen (its colour resolution and table of colourbits, background 0,
    // square pixels) and the global colour table.
    width = w, height = h;
    globalpal = pal;
    static const char header[] = "GIF89a";
    held.insert(held.end(), header, header + 6);
    word(held, width);
    word(held, height);
    held.insert(held.end(), {uint8_t(colourtableflag | (colourbits - 1) << 4 | (colourbits - 1)), 0, 0});
    colourtable(held, pal);
    // Played over and over, as viewers expect of an animated picture: the
    // application block NETSCAPE2.0, its sub-block 1 a count of 0, forever.
    static const char netscape[] = "NETSCAPE2.0";
    held.insert(held.end(), {extensionintroducer, applicationlabel, 11});
    held.insert(held.end(), netscape, netscape + 11);
    held.insert(held.end(), {3, 1, 0, 0, 0});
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
    lefts = rights = nullptr;
  }
  top = std::max(top, 0), bottom = std::min(bottom, height - 1);
  // One pass over the picture finds what changed since the present before; the
  // present before is written only now, when its delay is known.
  int x0 = 0, y0 = 0, x1 = width - 1, y1 = height - 1;
  if (haspending) {
    changed(rows, pending.data(), width, top, bottom, lefts, rights, x0, y0, x1, y1, differ);
    if (x1 < x0 && pal == pendingpal) return true;  // merged: the frame before shown longer
    if (!writepending(seconds, why)) return false;
    // What a larger rectangle covers of the present before, for its frame to
    // leave transparent what did not change.
    const int w = x1 - x0 + 1, h = y1 - y0 + 1;
    if (x1 >= x0 && std::size_t(w) * h > keptpixels) {
      under.resize(std::size_t(w) * h);
      for (int y = y0; y <= y1; ++y)
        std::memcpy(&under[std::size_t(y - y0) * w], &pending[std::size_t(y) * width + x0], std::size_t(w));
    }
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
  const bool whole = !anyshown || pendingpal != shownpal;
  int x0 = rect[0], y0 = rect[1], x1 = rect[2], y1 = rect[3];
  if (whole) x0 = 0, y0 = 0, x1 = width - 1, y1 = height - 1;
  const int w = x1 - x0 + 1, h = y1 - y0 + 1;
  // A larger frame over the one before: what did not change is transparent.
  const bool clearing = !whole && std::size_t(w) * h > keptpixels && mask(x0, y0, w, h);

  // The graphic control block: the frame kept in place, for delay hundredths.
  held.insert(held.end(), {extensionintroducer, graphiccontrollabel, 4,
                           uint8_t(keepframe | (clearing ? transparency : 0))});
  word(held, int(delay));
  held.insert(held.end(), {clearing ? uint8_t(clear) : notransparent, 0});
  // The image: where it lies, its own colours if they are not the file's, not
  // interlaced; then its pixels, coded.
  bool local = pendingpal != globalpal;
  held.push_back(imageseparator);
  for (int v : {x0, y0, w, h}) word(held, v);
  held.push_back(local ? uint8_t(colourtableflag | (colourbits - 1)) : 0);
  if (local) colourtable(held, pendingpal);
  held.push_back(lzwencoder::codesize);
  if (clearing)
    lzw.encode(masked.data(), w, w, h, held);
  else
    code(x0, y0, w, h);
  if (held.size() >= flushbytes && !flush()) return fail(why);
  shownpal = pendingpal;
  anyshown = true;
  haspending = false;
  ++written;
  return true;
}

// The pixels of now (rows stride apart), with those whose colour is that of
// before as clear (of a colour 0..15), into out (w x h, rows of both w apart):
// false if a pixel that changed has that colour. Sixteen at a time in vectors
// of bytes, where a compare gives 0xFF where it holds.
static bool clearunchanged(const uint8_t* now, std::size_t stride, const uint8_t* before, int w, int h, int clear,
                           uint8_t* out) {
  using bytes16 = uint8_t __attribute__((vector_size(16)));
  const bytes16 low16 = bytes16{} + 15, clear16 = bytes16{} + uint8_t(clear);
  bytes16 bad16{};
  bool bad = false;
  for (int y = 0; y < h; ++y, now += stride, before += w, out += w) {
    int x = 0;
    for (; x + 16 <= w; x += 16) {
      bytes16 a, b;
      std::memcpy(&a, now + x, 16);
      std::memcpy(&b, before + x, 16);
      bytes16 changed = bytes16(((a ^ b) & low16) != bytes16{});
      bad16 |= changed & bytes16((a & low16) == clear16);
      bytes16 v = (a & changed) | (clear16 & ~changed);
      std::memcpy(out + x, &v, 16);
    }
    for (; x < w; ++x) {
      bool changed = ((now[x] ^ before[x]) & 15) != 0;
      bad |= changed && (now[x] & 15) == clear;
      out[x] = changed ? now[x] : uint8_t(clear);
    }
  }
  for (int k = 0; k < 16; ++k) bad |= bad16[k] != 0;
  return !bad;
}

bool gifrecorder::mask(int x0, int y0, int w, int h) {
  const uint8_t* now = &pending[std::size_t(y0) * width + x0];
  masked.resize(std::size_t(w) * h);
  if (clearunchanged(now, std::size_t(width), under.data(), w, h, clear, masked.data())) return true;
  // The colour of the frame before is one that changed now: another that none has.
  uint32_t used = 0;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint8_t p = now[std::size_t(y) * width + x];
      if ((p ^ under[std::size_t(y) * w + x]) & 15) used |= 1u << (p & 15);
    }
  if (used == 0xFFFF) return false;
  clear = 31 - std::countl_zero(~used & 0xFFFFu);
  return clearunchanged(now, std::size_t(width), under.data(), w, h, clear, masked.data());
}

// A hash of the pixels of a rectangle, quick rather than strong (a frame found
// with it is compared whole): of each row its first and last eight bytes (or
// four, or its bytes, if fewer), rotated in.
static uint64_t pixelhash(const uint8_t* at, std::size_t stride, int w, int h) {
  constexpr uint64_t prime = 1099511628211u;  // FNV's, to spread the bits at the end
  uint64_t hash = uint64_t(w) << 32 | uint32_t(h);
  for (int y = 0; y < h; ++y, at += stride) {
    if (w >= 8) {
      hash = std::rotl(hash, 7) ^ loaded(at);
      hash = std::rotl(hash, 7) ^ loaded(at + w - 8);
    } else if (w >= 4) {
      hash = std::rotl(hash, 7) ^ loaded32(at);
      hash = std::rotl(hash, 7) ^ loaded32(at + w - 4);
    } else {
      for (int x = 0; x < w; ++x) hash = std::rotl(hash, 5) ^ at[x];
    }
  }
  return hash * prime;
}

void gifrecorder::code(int x0, int y0, int w, int h) {
  const uint8_t* at = &pending[std::size_t(y0) * width + x0];
  std::size_t n = std::size_t(w) * h;
  if (n > keptpixels) return lzw.encode(at, width, w, h, held);
  const std::array<int, 4> rect{x0, y0, w, h};
  uint64_t hash = pixelhash(at, width, w, h);
  auto same = [&](const codedframe& f) {
    if (f.hash != hash || f.rect != rect) return false;
    for (int y = 0; y < h; ++y)
      if (!samebytes(&f.pixels[std::size_t(y) * w], at + std::size_t(y) * width, w)) return false;
    return true;
  };
  for (auto [k, end] = keptby.equal_range(hash); k != end; ++k)
    if (codedframe& f = kept[k->second]; same(f)) {
      held.insert(held.end(), f.coded.begin(), f.coded.end());
      f.used = ++uses;
      return;
    }
  std::size_t from = held.size();
  lzw.encode(at, width, w, h, held);
  // Kept in place of the one unused longest.
  if (kept.size() < keptframes) kept.emplace_back();
  auto oldest = std::min_element(kept.begin(), kept.end(), [](auto& a, auto& b) { return a.used < b.used; });
  const std::size_t i = std::size_t(oldest - kept.begin());
  codedframe& f = *oldest;
  if (f.used != 0)
    for (auto [k, end] = keptby.equal_range(f.hash); k != end; ++k)
      if (k->second == i) {
        keptby.erase(k);
        break;
      }
  keptby.emplace(hash, i);
  f.rect = rect, f.hash = hash, f.used = ++uses;
  f.pixels.resize(n);
  for (int y = 0; y < h; ++y) std::memcpy(&f.pixels[std::size_t(y) * w], at + std::size_t(y) * width, std::size_t(w));
  f.coded.assign(held.begin() + std::ptrdiff_t(from), held.end());
}

bool gifrecorder::stop(double seconds, std::string& why) {
  if (handle < 0) return false;
  if (width == 0) {
    // Nothing was presented: a file of no frame is no recording.
    why = "no frame was shown" + abandon();
    return false;
  }
  if (haspending && !writepending(seconds, why)) return false;
  held.push_back(trailer);
  if (!flush()) why = std::strerror(writeerror);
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
