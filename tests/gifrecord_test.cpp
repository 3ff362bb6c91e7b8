// Recordings decoded with giflib's reader and composed frame by frame: every
// frame shows exactly what was presented, for the time the clock says.
#include "device/capture/gifrecord.h"

#include <gif_lib.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <random>

namespace fs = std::filesystem;

namespace {

struct decoded {
  int width = 0, height = 0;
  std::vector<std::vector<uint32_t>> frames;  // composed pictures, 0xRRGGBB
  std::vector<int> delays;
  std::vector<std::array<int, 4>> rects;      // left, top, width, height
  std::vector<int> clears;                    // the transparent colour, -1 none
};

decoded decode(const std::string& path) {
  decoded d;
  int err = 0;
  GifFileType* g = DGifOpenFileName(path.c_str(), &err);
  EXPECT_NE(g, nullptr) << path;
  if (!g) return d;
  EXPECT_EQ(DGifSlurp(g), GIF_OK);
  d.width = g->SWidth, d.height = g->SHeight;
  std::vector<uint32_t> canvas(std::size_t(d.width) * d.height, 0);
  for (int i = 0; i < g->ImageCount; ++i) {
    const SavedImage& im = g->SavedImages[i];
    const ColorMapObject* map = im.ImageDesc.ColorMap ? im.ImageDesc.ColorMap : g->SColorMap;
    GraphicsControlBlock gcb;
    EXPECT_EQ(DGifSavedExtensionToGCB(g, i, &gcb), GIF_OK);
    d.delays.push_back(gcb.DelayTime);
    EXPECT_EQ(gcb.DisposalMode, DISPOSE_DO_NOT) << "frame " << i;
    d.clears.push_back(gcb.TransparentColor);
    const GifImageDesc& r = im.ImageDesc;
    d.rects.push_back({r.Left, r.Top, r.Width, r.Height});
    for (int y = 0; y < r.Height; ++y)
      for (int x = 0; x < r.Width; ++x) {
        if (im.RasterBits[y * r.Width + x] == gcb.TransparentColor) continue;  // the frame before shows
        GifColorType c = map->Colors[im.RasterBits[y * r.Width + x]];
        canvas[std::size_t(r.Top + y) * d.width + r.Left + x] = uint32_t(c.Red) << 16 | c.Green << 8 | c.Blue;
      }
    d.frames.push_back(canvas);
  }
  DGifCloseFile(g, &err);
  return d;
}

gifpalette greys() {
  gifpalette p;
  for (int i = 0; i < 16; ++i) p[i] = uint32_t(i * 17) * 0x010101u;
  return p;
}

std::vector<uint32_t> rgb(const std::vector<uint8_t>& px, const gifpalette& pal) {
  std::vector<uint32_t> out(px.size());
  for (std::size_t i = 0; i < px.size(); ++i) out[i] = pal[px[i]];
  return out;
}

class GifRecord : public ::testing::Test {
 protected:
  fs::path dir;
  void SetUp() override {
    char tmpl[] = "/tmp/gifrecXXXXXX";
    dir = mkdtemp(tmpl);
  }
  void TearDown() override { fs::remove_all(dir); }
  std::string at(const char* name) { return (dir / name).string(); }
};

}  // namespace

TEST_F(GifRecord, FramesShowWhatWasPresentedInChangedRectangles) {
  gifrecorder rec;
  std::string why;
  ASSERT_TRUE(rec.start(at("a.gif"), why)) << why;
  std::mt19937 rng(7);
  const int w = 64, h = 48;
  std::vector<uint8_t> px(w * h, 1);
  gifpalette pal = greys(), other = pal;
  other[3] = 0xff0000;
  std::vector<std::vector<uint32_t>> expect;
  double t = 10.0;
  for (int f = 0; f < 40; ++f) {
    // A small blot each frame; frame 20 in another palette, frame 30 unchanged.
    if (f != 30) {
      int x = int(rng() % (w - 5)), y = int(rng() % (h - 5));
      for (int dy = 0; dy < 4; ++dy)
        for (int dx = 0; dx < 5; ++dx) px[(y + dy) * w + x + dx] = uint8_t(rng() % 16);
    }
    const gifpalette& p = f == 20 ? other : pal;
    ASSERT_TRUE(rec.frame(px.data(), w, h, p, t, why)) << why;
    if (f != 30) expect.push_back(rgb(px, p));
    t += 1.0 / 30;
  }
  ASSERT_TRUE(rec.stop(t, why)) << why;
  EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);  // a.gif alone
  decoded d = decode(at("a.gif"));
  EXPECT_EQ(d.width, w);
  EXPECT_EQ(d.height, h);
  ASSERT_EQ(d.frames.size(), expect.size());
  for (std::size_t i = 0; i < expect.size(); ++i) EXPECT_EQ(d.frames[i], expect[i]) << "frame " << i;
  // Only the first frame and those of a palette change cover the whole picture.
  for (std::size_t i = 0; i < d.rects.size(); ++i) {
    bool whole = i == 0 || i == 20 || i == 21;
    EXPECT_EQ(d.rects[i][2] == w && d.rects[i][3] == h, whole) << "frame " << i;
  }
  EXPECT_EQ(rec.frames(), int(expect.size()));
  // Small frames are as they are (their bytes may be taken again).
  EXPECT_EQ(d.clears, std::vector<int>(expect.size(), NO_TRANSPARENT_COLOR));
}

// A frame of more than a few thousand pixels over the one before leaves those
// that did not change transparent, in a colour that no changed pixel has: the
// one of the frame before while it will do, else the highest that will; none
// when the changed pixels have all 16. Stripes of every colour stay as they
// are throughout.
TEST_F(GifRecord, LargerFramesLeaveWhatDidNotChangeTransparent) {
  struct step {
    const char* what;
    std::vector<uint8_t> colours;  // of the changed pixels, in turn; empty: every pixel changes
    int clear;                     // the frame's transparent colour, -1 none
  };
  const step steps[] = {
      {"a line of 14", {14}, 15},
      {"a line of 15 and 3: the highest other", {15, 3}, 14},
      {"a line of 14 again", {14, 2}, 15},
      {"every pixel, all 16 colours", {}, NO_TRANSPARENT_COLOR},
      {"a line of 9: the colour before will do", {9}, 15},
      {"a line of 0 to 14", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14}, 15},
      {"a line of 1 to 15", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}, 0},
  };
  gifrecorder rec;
  std::string why;
  ASSERT_TRUE(rec.start(at("t.gif"), why)) << why;
  const int w = 100, h = 60;  // 6000 pixels, the changes from corner to corner
  std::vector<uint8_t> px(w * h, 0);
  for (int y = 0; y < h; ++y)
    for (int x = 40; x < 56; ++x) px[y * w + x] = uint8_t(x - 40);  // the stripes
  std::vector<std::vector<uint32_t>> expect;
  double t = 0;
  ASSERT_TRUE(rec.frame(px.data(), w, h, greys(), t, why)) << why;
  expect.push_back(rgb(px, greys()));
  for (int s = 0; s < int(std::size(steps)); ++s) {
    const step& st = steps[s];
    auto stripe = [](int x) { return x >= 40 && x < 56; };
    if (st.colours.empty()) {
      for (int i = 0; i < w * h; ++i)
        if (!stripe(i % w)) px[i] = uint8_t((px[i] + 1 + i % 15) % 16);
    } else {
      // A line across the picture, in rows of the step's own, each pixel of it
      // changed to the next colour (one that is that colour already stays).
      std::size_t k = 0;
      for (int x = 0; x < w; ++x) {
        uint8_t& p = px[std::size_t((x * (h - 1) / (w - 1) + 7 * s) % h) * w + x];
        uint8_t c = st.colours[k % st.colours.size()];
        if (!stripe(x) && p != c) p = c, ++k;
      }
      ASSERT_GE(k, st.colours.size()) << st.what;
    }
    t += 0.1;
    ASSERT_TRUE(rec.frame(px.data(), w, h, greys(), t, why)) << why;
    expect.push_back(rgb(px, greys()));
  }
  ASSERT_TRUE(rec.stop(t + 0.1, why)) << why;
  decoded d = decode(at("t.gif"));
  ASSERT_EQ(d.frames.size(), expect.size());
  for (std::size_t i = 0; i < expect.size(); ++i) EXPECT_EQ(d.frames[i], expect[i]) << "frame " << i;
  EXPECT_EQ(d.clears[0], NO_TRANSPARENT_COLOR) << "the first frame";
  for (std::size_t s = 0; s < std::size(steps); ++s) EXPECT_EQ(d.clears[s + 1], steps[s].clear) << steps[s].what;
}

// The file is made as any other (the umask decides who reads it) and plays
// over and over (the application extension that says so, before the first frame).
TEST_F(GifRecord, ReadableByAllAndLooping) {
  mode_t old = umask(022);
  gifrecorder rec;
  std::string why;
  ASSERT_TRUE(rec.start(at("l.gif"), why)) << why;
  std::vector<uint8_t> px(4 * 4, 1);
  ASSERT_TRUE(rec.frame(px.data(), 4, 4, greys(), 0, why));
  ASSERT_TRUE(rec.stop(1, why)) << why;
  umask(old);
  EXPECT_EQ(fs::status(at("l.gif")).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read);
  int err = 0;
  GifFileType* g = DGifOpenFileName(at("l.gif").c_str(), &err);
  ASSERT_NE(g, nullptr);
  ASSERT_EQ(DGifSlurp(g), GIF_OK);
  ASSERT_EQ(g->ImageCount, 1);
  const SavedImage& im = g->SavedImages[0];
  bool loops = false;
  for (int i = 0; i + 1 < im.ExtensionBlockCount; ++i) {
    const ExtensionBlock& a = im.ExtensionBlocks[i];
    const ExtensionBlock& b = im.ExtensionBlocks[i + 1];
    if (a.Function == APPLICATION_EXT_FUNC_CODE && a.ByteCount == 11 &&
        std::string(reinterpret_cast<char*>(a.Bytes), 11) == "NETSCAPE2.0" && b.ByteCount == 3 && b.Bytes[0] == 1 &&
        b.Bytes[1] == 0 && b.Bytes[2] == 0)
      loops = true;
  }
  EXPECT_TRUE(loops);
  DGifCloseFile(g, &err);
}

TEST(GifDelays, CarriedHundredthsNeverBelowTwo) {
  struct row {
    const char* what;
    std::vector<double> times;  // presents; the last is the stop
    std::vector<int> delays;
  };
  const row rows[] = {
      {"30 a second carries thirds", {0, 1 / 30., 2 / 30., 3 / 30., 4 / 30., 5 / 30., 6 / 30.}, {3, 4, 3, 3, 4, 3}},
      {"faster than 50 a second", {0, 0.001, 0.002, 0.003, 0.1}, {2, 2, 2, 4}},
      {"a long still picture", {0, 2.5, 2.51}, {250, 2}},
      {"a picture shown for no time", {0, 0}, {2}},
      {"held beyond the field's 655.35 s: the rest forgotten", {0, 700, 700.5, 700.6}, {65535, 50, 10}},
  };
  for (const row& r : rows) {
    char tmpl[] = "/tmp/gifdelXXXXXX";
    fs::path dir = mkdtemp(tmpl);
    std::string path = (dir / "d.gif").string(), why;
    gifrecorder rec;
    ASSERT_TRUE(rec.start(path, why)) << why;
    std::vector<uint8_t> px(8 * 4, 0);
    for (std::size_t i = 0; i + 1 < r.times.size(); ++i) {
      px[i % px.size()] = uint8_t(1 + i % 15);  // every present differs
      ASSERT_TRUE(rec.frame(px.data(), 8, 4, greys(), r.times[i], why)) << why;
    }
    ASSERT_TRUE(rec.stop(r.times.back(), why)) << why;
    EXPECT_EQ(decode(path).delays, r.delays) << r.what;
    fs::remove_all(dir);
  }
}

TEST_F(GifRecord, UnchangedPresentsMergeIntoOneFrame) {
  gifrecorder rec;
  std::string why;
  ASSERT_TRUE(rec.start(at("m.gif"), why)) << why;
  std::vector<uint8_t> px(16 * 8, 2);
  for (int i = 0; i < 10; ++i) ASSERT_TRUE(rec.frame(px.data(), 16, 8, greys(), i * 0.1, why));
  px[5] = 9;
  ASSERT_TRUE(rec.frame(px.data(), 16, 8, greys(), 1.0, why));
  ASSERT_TRUE(rec.stop(1.5, why)) << why;
  decoded d = decode(at("m.gif"));
  EXPECT_EQ(d.delays, (std::vector<int>{100, 50}));
  EXPECT_EQ(d.rects.back(), (std::array<int, 4>{5, 0, 1, 1}));
}

// A frame's rectangle is just where the picture changed, wherever in the
// words and blocks of its rows the change begins and ends; looked for in whole
// rows, or only where the rows are said to have changed.
TEST_F(GifRecord, TheRectangleIsWhereThePictureChanged) {
  struct change {
    const char* what;
    std::vector<std::array<int, 2>> pixels;  // x, y
  };
  const change changes[] = {
      {"the first pixel", {{0, 0}}},
      {"the last pixel", {{149, 3}}},
      {"a word's last pixel", {{7, 1}}},
      {"a word's first pixel", {{8, 1}}},
      {"in the middle of a word", {{11, 2}}},
      {"a block's last pixel", {{63, 1}}},
      {"a block's first pixel", {{64, 2}}},
      {"after the last whole word", {{145, 1}}},
      {"before the last whole block", {{85, 0}}},
      {"two in a row, words apart", {{9, 2}, {30, 2}}},
      {"two in a row, blocks apart", {{1, 1}, {140, 1}}},
      {"corner to corner", {{149, 0}, {0, 3}}},
      {"rows further right below", {{20, 0}, {90, 1}, {147, 2}}},
      {"rows further left below", {{147, 0}, {90, 1}, {20, 3}}},
      {"a short row beside", {{70, 0}, {71, 0}, {66, 1}}},
  };
  const int w = 150, h = 4;
  for (bool spans : {false, true})
    for (const change& c : changes) {
      gifrecorder rec;
      std::string why;
      ASSERT_TRUE(rec.start(at("r.gif"), why)) << why;
      std::vector<uint8_t> px(w * h, 2);
      ASSERT_TRUE(rec.frame(px.data(), w, h, greys(), 0, why)) << why;
      int16_t lefts[h], rights[h];
      std::fill(lefts, lefts + h, int16_t(w)), std::fill(rights, rights + h, int16_t(-1));
      std::array<int, 4> box{w, h, -1, -1};
      for (auto [x, y] : c.pixels) {
        px[y * w + x] = 5;
        lefts[y] = std::min<int16_t>(lefts[y], int16_t(x)), rights[y] = std::max<int16_t>(rights[y], int16_t(x));
        box = {std::min(box[0], x), std::min(box[1], y), std::max(box[2], x), std::max(box[3], y)};
      }
      if (spans)
        ASSERT_TRUE(rec.frame(px.data(), w, h, greys(), 1, why, 0, h - 1, lefts, rights)) << why;
      else
        ASSERT_TRUE(rec.frame(px.data(), w, h, greys(), 1, why)) << why;
      ASSERT_TRUE(rec.stop(2, why)) << why;
      decoded d = decode(at("r.gif"));
      ASSERT_EQ(d.rects.size(), 2u) << c.what;
      EXPECT_EQ(d.rects[1], (std::array<int, 4>{box[0], box[1], box[2] - box[0] + 1, box[3] - box[1] + 1}))
          << c.what << (spans ? ", where the rows changed" : ", in whole rows");
      EXPECT_EQ(d.frames[1], rgb(px, greys())) << c.what;
    }
}

// Small frames shown again take their coded bytes again; one the quick hash
// takes for a kept one (it differs only where the hash does not look) is
// coded for itself. Rows of every width the compares take apart.
TEST_F(GifRecord, SmallFramesShownAgain) {
  const int w = 64, h = 16;
  for (int width : {3, 5, 7, 8, 15, 20, 40, 64}) {
    gifrecorder rec;
    std::string why;
    ASSERT_TRUE(rec.start(at("k.gif"), why)) << why;
    std::vector<uint8_t> px(w * h, 0);
    auto paint = [&](int kind) {  // 0, 1: two patterns that differ everywhere; 2: the first but in the middle
      for (int y = 4; y < 7; ++y)
        for (int x = 0; x < width; ++x)
          px[y * w + x] = uint8_t(kind == 1 ? 9 + (3 * x + y) % 5 : 1 + (x + y) % 7);
      if (kind == 2) px[5 * w + width / 2] = 15;
    };
    std::vector<std::vector<uint32_t>> expect;
    int t = 0;
    for (int kind : {0, 0, 1, 0, 1, 2, 1, 0, 1, 2}) {  // the first two one frame
      paint(kind);
      ASSERT_TRUE(rec.frame(px.data(), w, h, greys(), 0.1 * t++, why)) << why;
      if (t != 2) expect.push_back(rgb(px, greys()));
    }
    ASSERT_TRUE(rec.stop(0.1 * t, why)) << why;
    decoded d = decode(at("k.gif"));
    ASSERT_EQ(d.frames.size(), expect.size()) << width;
    for (std::size_t i = 0; i < expect.size(); ++i) EXPECT_EQ(d.frames[i], expect[i]) << width << " wide, frame " << i;
  }
  // More small frames than are kept, then the first of them again: those
  // that are no longer kept are coded again.
  gifrecorder rec;
  std::string why;
  ASSERT_TRUE(rec.start(at("many.gif"), why)) << why;
  std::vector<uint8_t> px(w * h, 0);
  std::vector<std::vector<uint32_t>> expect;
  for (int f = 0; f < 700; ++f) {
    int k = f < 600 ? f : f - 600;  // a digit-like blot of its own, at one place
    for (int i = 0; i < 6; ++i) px[(2 + i) * w + 10] = uint8_t(1 + (k >> (i % 3 * 3)) % 15), px[(2 + i) * w + 11] = uint8_t(k % 13);
    ASSERT_TRUE(rec.frame(px.data(), w, h, greys(), 0.05 * f, why)) << why;
    expect.push_back(rgb(px, greys()));
  }
  ASSERT_TRUE(rec.stop(40, why)) << why;
  decoded d = decode(at("many.gif"));
  ASSERT_EQ(d.frames.size(), expect.size());
  for (std::size_t i = 0; i < expect.size(); ++i) ASSERT_EQ(d.frames[i], expect[i]) << "frame " << i;
}

TEST_F(GifRecord, OtherSizesAreCutOrPaddedToTheFirst) {
  gifrecorder rec;
  std::string why;
  ASSERT_TRUE(rec.start(at("s.gif"), why)) << why;
  std::vector<uint8_t> big(20 * 10, 4), small(10 * 5, 6);
  ASSERT_TRUE(rec.frame(small.data(), 10, 5, greys(), 0, why));
  ASSERT_TRUE(rec.frame(big.data(), 20, 10, greys(), 1, why));
  ASSERT_TRUE(rec.stop(2, why));
  decoded d = decode(at("s.gif"));
  ASSERT_EQ(d.frames.size(), 2u);
  EXPECT_EQ(d.width, 10);
  EXPECT_EQ(d.frames[1], std::vector<uint32_t>(50, greys()[4]));
}

TEST_F(GifRecord, AFullDiskLeavesNoFile) {
  // The child may write no more than a few kilobytes, as on a full disk.
  std::string path = at("full.gif");
  pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit lim{8192, 8192};
    setrlimit(RLIMIT_FSIZE, &lim);
    gifrecorder rec;
    std::string why;
    if (!rec.start(path, why)) _exit(10);
    std::mt19937 rng(1);
    std::vector<uint8_t> px(640 * 480);
    for (int f = 0; f < 50; ++f) {
      for (auto& b : px) b = uint8_t(rng() % 16);
      if (!rec.frame(px.data(), 640, 480, greys(), f / 30.0, why)) _exit(fs::exists(at(".full.gif.tmp")) ? 11 : 0);
    }
    _exit(rec.stop(2.0, why) ? 12 : fs::exists(at(".full.gif.tmp")) ? 11 : 0);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_TRUE(fs::is_empty(dir));
}

TEST_F(GifRecord, AFolderThatCannotBeWrittenIsSaidAtStart) {
  gifrecorder rec;
  std::string why;
  EXPECT_FALSE(rec.start(at("missing/x.gif"), why));
  EXPECT_FALSE(why.empty());
  EXPECT_FALSE(rec.recording());
}
