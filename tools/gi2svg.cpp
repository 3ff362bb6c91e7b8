// gi2svg: a picture-description file ("temp.gi") as an SVG drawing.
//
//   gi2svg IN.gi OUT.svg
//
// The file is a header (word maxy, byte font code) and records of 16-bit
// little-endian words:
//   colour     c + 32001                      (32000 = colour -1 on a 200-row screen)
//   draw       X + 1, Y + 1                   X 0..31999, Y 0..23999
//   move       -(X + 1), Y + 1
//   character  -(X + 1), -(Y + 1), code byte  X = 50 x, Y = rows x file units per row
// The drawing keeps the file's units (viewBox 0 0 32000 24000), one pixel of
// the screen being 50 units wide and 23950 / maxy high, in the colours of the
// default 16-colour palette on a black screen. Exit status: 0 written, 1 the
// file is unreadable or malformed (nothing is written), 2 wrong usage.
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "device/cp866.h"

namespace {

struct fault {
  std::string what;
};

// The 16 attributes as the default palette shows them.
const char* const egacolours[16] = {"#000000", "#0000aa", "#00aa00", "#00aaaa", "#aa0000", "#aa00aa",
                                    "#aa5500", "#aaaaaa", "#555555", "#5555ff", "#55ff55", "#55ffff",
                                    "#ff5555", "#ff55ff", "#ffff55", "#ffffff"};

struct reader {
  const std::string& bytes;
  std::size_t at = 0;
  bool more() const { return at < bytes.size(); }
  int word(const char* record) {
    if (at + 2 > bytes.size())
      throw fault{std::string("truncated ") + record + " at byte " + std::to_string(at)};
    int v = int16_t(uint8_t(bytes[at]) | uint8_t(bytes[at + 1]) << 8);
    at += 2;
    return v;
  }
  int byte(const char* record) {
    if (at >= bytes.size())
      throw fault{std::string("truncated ") + record + " at byte " + std::to_string(at)};
    return uint8_t(bytes[at++]);
  }
};

struct drawing {
  int maxy = 0, fontcode = 0;
  double rowunits = 0;           // file units per pixel row
  std::ostringstream lines, dots, texts;
  std::string colour = "#ffffff";
  std::string path;              // the pen-down run being drawn
  int penx = -1, peny = -1;      // -1: no position yet

  void point(char command, int X, int Y) {
    path += command;
    path += std::to_string(X);
    path += ' ';
    path += std::to_string(Y);
  }
  void endrun() {
    if (!path.empty()) lines << "<path stroke=\"" << colour << "\" d=\"" << path << "\"/>\n";
    path.clear();
  }
  void setcolour(int c) {
    endrun();
    if (maxy == 199) colour = c == 0 ? egacolours[0] : egacolours[15];
    else colour = egacolours[c & 15];
  }
  void move(int X, int Y) {
    endrun();
    penx = X;
    peny = Y;
  }
  void draw(int X, int Y) {
    if (penx < 0 || (X == penx && Y == peny)) {  // a point
      dots << "<rect x=\"" << X - 25 << "\" y=\"" << Y - rowunits / 2 << "\" width=\"50\" height=\""
           << rowunits << "\" fill=\"" << colour << "\"/>\n";
    } else {
      if (path.empty()) point('M', penx, peny);
      point('L', X, Y);
    }
    penx = X;
    peny = Y;
  }
  void character(int X, int Y, int code) {
    endrun();
    penx = -1;
    double cell = (fontcode == 0 ? 8 : 16) * rowunits;
    std::string ch = cp866utf8(std::string(1, char(code)), true);
    std::string esc;
    for (char c : ch) {
      if (c == '&') esc += "&amp;";
      else if (c == '<') esc += "&lt;";
      else if (c == '>') esc += "&gt;";
      else esc += c;
    }
    texts << "<text x=\"" << X << "\" y=\"" << Y + cell * 0.8 << "\" font-size=\"" << cell
          << "\" textLength=\"400\" lengthAdjust=\"spacingAndGlyphs\" fill=\"" << colour << "\">"
          << esc << "</text>\n";
  }
};

void header(reader& r, drawing& d) {
  if (r.bytes.size() < 3) throw fault{"truncated header (" + std::to_string(r.bytes.size()) +
                                      " bytes, 3 needed)"};
  d.maxy = r.word("header");
  d.fontcode = r.byte("header");
  if (d.maxy != 199 && d.maxy != 349 && d.maxy != 479)
    throw fault{"not a picture file: the first word is " + std::to_string(d.maxy) +
                ", not 199, 349 or 479"};
  if (d.fontcode > 2) throw fault{"bad font code " + std::to_string(d.fontcode) + " in the header"};
  d.rowunits = float(23950.0 / d.maxy);
}

void check(bool ok, std::size_t at, const std::string& what) {
  if (!ok) throw fault{what + " at byte " + std::to_string(at)};
}

void record(reader& r, drawing& d) {
  std::size_t at = r.at;
  int w1 = r.word("record");
  if (w1 > 32000 || (w1 == 32000 && d.maxy == 199)) {
    check(w1 <= 32016, at, "colour record " + std::to_string(w1) + " beyond colour 15");
    d.setcolour(w1 - 32001);
    return;
  }
  check(w1 != 0, at, "word 0 starts no record");
  if (w1 > 0) {
    int w2 = r.word("draw record");
    check(w2 >= 1 && w2 <= 24000, at, "draw record with row word " + std::to_string(w2));
    d.draw(w1 - 1, w2 - 1);
    return;
  }
  check(w1 >= -32000, at, "move record with column word " + std::to_string(w1));
  int w2 = r.word("record");
  check(w2 != 0, at, "record with row word 0");
  if (w2 > 0) {
    check(w2 <= 24000, at, "move record with row word " + std::to_string(w2));
    d.move(-w1 - 1, w2 - 1);
    return;
  }
  int code = r.byte("character record");
  check(code > 32, at, "character record with code " + std::to_string(code));
  d.character(-w1 - 1, -w2 - 1, code);
}

std::string svg(drawing& d) {
  d.endrun();
  std::ostringstream o;
  o << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    << "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 32000 24000\" width=\"640\" "
       "height=\"480\">\n"
    << "<rect x=\"0\" y=\"0\" width=\"32000\" height=\"24000\" fill=\"#000000\"/>\n"
    << "<g fill=\"none\" stroke-width=\"50\" stroke-linecap=\"square\" stroke-linejoin=\"miter\">\n"
    << d.lines.str() << "</g>\n"
    << "<g>\n" << d.dots.str() << "</g>\n"
    << "<g font-family=\"monospace\">\n" << d.texts.str() << "</g>\n"
    << "</svg>\n";
  return o.str();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: gi2svg IN.gi OUT.svg\n");
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "gi2svg: %s: cannot be read\n", argv[1]);
    return 1;
  }
  std::string bytes((std::istreambuf_iterator<char>(in)), {});
  drawing d;
  try {
    reader r{bytes};
    header(r, d);
    while (r.more()) record(r, d);
  } catch (const fault& f) {
    std::fprintf(stderr, "gi2svg: %s: %s\n", argv[1], f.what.c_str());
    return 1;
  }
  std::string text = svg(d);
  std::ofstream out(argv[2], std::ios::binary);
  if (!out || !(out << text) || !out.flush()) {
    std::fprintf(stderr, "gi2svg: %s: cannot be written\n", argv[2]);
    return 1;
  }
  return 0;
}
