// The picture-description file read back and drawn as SVG (see picturefile.h).
#include "tools/picturefile/picturefile.h"

#include <cstdint>
#include <sstream>

#include "device/screen/cp866.h"

namespace {

// Carries a parse failure out of the nested readers; giread catches it and returns its text, so no
// exception of this type leaves giread.
struct fault {
  std::string what;
};

// The 16 attributes as the default palette shows them.
const char* const egacolours[16] = {"#000000", "#0000aa", "#00aa00", "#00aaaa", "#aa0000", "#aa00aa",
                                    "#aa5500", "#aaaaaa", "#555555", "#5555ff", "#55ff55", "#55ffff",
                                    "#ff5555", "#ff55ff", "#ffff55", "#ffffff"};

// A cursor over the file's bytes. It holds a reference, so the string must outlive it, and a
// failed read leaves the position unmoved.
struct reader {
  const std::string& bytes;
  std::size_t at = 0;
  bool morebytes() const { return at < bytes.size(); }
  int readword(const char* record) {
    if (at + 2 > bytes.size())
      throw fault{std::string("truncated ") + record + " at byte " + std::to_string(at)};
    // The low byte comes first and the cast restores the sign: FF FF reads as -1, which readrecord
    // needs to tell moves and characters from draws.
    int v = int16_t(uint8_t(bytes[at]) | uint8_t(bytes[at + 1]) << 8);
    at += 2;
    return v;
  }
  int readbyte(const char* record) {
    if (at >= bytes.size())
      throw fault{std::string("truncated ") + record + " at byte " + std::to_string(at)};
    return uint8_t(bytes[at++]);
  }
};

struct drawing {
  int maxy = 0, fontcode = 0;
  double rowunits = 0;           // file units per pixel row
  // Three separate buffers, so in the drawing dots lie over lines and text over both, whatever the
  // order of the records.
  std::ostringstream lines, dots, texts;
  std::string colour = "#ffffff";
  std::string path;              // the pen-down run being drawn
  int penx = -1, peny = -1;      // -1: no position yet

  void pathpoint(char command, int X, int Y) {
    path += command;
    path += std::to_string(X);
    path += ' ';
    path += std::to_string(Y);
  }
  void endrun() {
    // The colour is written only when the run ends, so setcolour must come here before it changes
    // the colour.
    if (!path.empty()) lines << "<path stroke=\"" << colour << "\" d=\"" << path << "\"/>\n";
    path.clear();
  }
  void setcolour(int c) {
    endrun();
    // On the 200-row screen only colour 0 is black; every other value, -1 included, is white.
    if (maxy == 199) colour = c == 0 ? egacolours[0] : egacolours[15];
    else colour = egacolours[c & 15];
  }
  void penmove(int X, int Y) {
    endrun();
    penx = X;
    peny = Y;
  }
  void pendraw(int X, int Y) {
    // After a character, or when drawing to the pen's own place, a one-pixel box centred on the
    // point stands for the line. An open run stays open and goes on from that point.
    if (penx < 0 || (X == penx && Y == peny)) {  // a point
      dots << "<rect x=\"" << X - 25 << "\" y=\"" << Y - rowunits / 2 << "\" width=\"50\" height=\""
           << rowunits << "\" fill=\"" << colour << "\"/>\n";
    } else {
      // Move 0,0, draw 100,0 and draw 100,50 give one path, "M0 0L100 0L100 50".
      if (path.empty()) pathpoint('M', penx, peny);
      pathpoint('L', X, Y);
    }
    penx = X;
    peny = Y;
  }
  void pencharacter(int X, int Y, int code) {
    endrun();
    // The character leaves no pen position, so a draw straight after it makes a point, not a line.
    penx = -1;
    // Font code 0 has cells 8 rows high, the others 16. With maxy 479 and code 1 the cell is 800
    // units and the baseline lies 640 below Y.
    double cell = (fontcode == 0 ? 8 : 16) * rowunits;
    std::string ch = cp866utf8(std::string(1, char(code)), true);
    std::string esc;
    // Going byte by byte cannot split a character: in UTF-8 the bytes of non-ASCII characters are
    // all 0x80 or above.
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

void readheader(reader& r, gipicture& p) {
  if (r.bytes.size() < 3) throw fault{"truncated header (" + std::to_string(r.bytes.size()) +
                                      " bytes, 3 needed)"};
  p.maxy = r.readword("header");
  p.fontcode = r.readbyte("header");
  // Only these heights pass, so gisvg never divides by zero for a picture that was read
  // successfully.
  if (p.maxy != 199 && p.maxy != 349 && p.maxy != 479)
    throw fault{"not a picture file: the first word is " + std::to_string(p.maxy) +
                ", not 199, 349 or 479"};
  if (p.fontcode > 2) throw fault{"bad font code " + std::to_string(p.fontcode) + " in the header"};
}

void checkrecord(bool ok, std::size_t at, const std::string& what) {
  if (!ok) throw fault{what + " at byte " + std::to_string(at)};
}

// The signs of the first two words choose the kind. The record's start is kept, so a bad value is
// reported there, while a truncation is reported where the missing word or byte should begin.
girecord readrecord(reader& r, const gipicture& p) {
  std::size_t at = r.at;
  int w1 = r.readword("record");
  // Colours are tested first because they share the positive range with draws: 32001 is colour 0,
  // 32016 colour 15. The word 32000 is colour -1 with maxy 199, otherwise a draw to X 31999.
  if (w1 > 32000 || (w1 == 32000 && p.maxy == 199)) {
    checkrecord(w1 <= 32016, at, "colour record " + std::to_string(w1) + " beyond colour 15");
    return {girecord::colour, 0, 0, w1 - 32001};
  }
  checkrecord(w1 != 0, at, "word 0 starts no record");
  if (w1 > 0) {
    int w2 = r.readword("draw record");
    checkrecord(w2 >= 1 && w2 <= 24000, at, "draw record with row word " + std::to_string(w2));
    return {girecord::draw, w1 - 1, w2 - 1, 0};
  }
  checkrecord(w1 >= -32000, at, "move record with column word " + std::to_string(w1));
  int w2 = r.readword("record");
  checkrecord(w2 != 0, at, "record with row word 0");
  if (w2 > 0) {
    checkrecord(w2 <= 24000, at, "move record with row word " + std::to_string(w2));
    return {girecord::move, -w1 - 1, w2 - 1, 0};
  }
  int code = r.readbyte("character record");
  checkrecord(code > 32, at, "character record with code " + std::to_string(code));
  return {girecord::character, -w1 - 1, -w2 - 1, code};
}

}  // namespace

// On failure the picture keeps the header fields and records read before the fault, so callers
// must check the returned text first. A bare valid header is a picture with no records.
std::string giread(const std::string& bytes, gipicture& picture) {
  picture = gipicture{};
  try {
    reader r{bytes};
    readheader(r, picture);
    while (r.morebytes()) picture.records.push_back(readrecord(r, picture));
  } catch (const fault& f) {
    return f.what;
  }
  return "";
}

std::string gisvg(const gipicture& p) {
  drawing d;
  d.maxy = p.maxy;
  d.fontcode = p.fontcode;
  // Exactly 50 units for maxy 479, about 120.35 for 199.
  d.rowunits = float(23950.0 / p.maxy);
  for (const girecord& r : p.records) {
    switch (r.what) {
      case girecord::colour: d.setcolour(r.value); break;
      case girecord::move: d.penmove(r.x, r.y); break;
      case girecord::draw: d.pendraw(r.x, r.y); break;
      case girecord::character: d.pencharacter(r.x, r.y, r.value); break;
    }
  }
  // A run still open after the last record would otherwise be missing from the drawing.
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
