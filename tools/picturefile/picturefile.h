// The picture-description file ("temp.gi") read into its records, and a read
// picture as an SVG drawing.
//
// The file is a header (word maxy, byte font code) and records of 16-bit
// little-endian words:
//   colour     c + 32001                      (32000 = colour -1 on a 200-row screen)
//   draw       X + 1, Y + 1                   X 0..31999, Y 0..23999
//   move       -(X + 1), Y + 1
//   character  -(X + 1), -(Y + 1), code byte  X = 50 x, Y = rows x file units per row
#pragma once
#include <string>
#include <vector>

struct girecord {
  enum kind { colour, move, draw, character } what;
  int x = 0, y = 0;  // file units (move, draw, character)
  int value = 0;     // colour: the colour; character: the code byte
};

struct gipicture {
  int maxy = 0, fontcode = 0;
  std::vector<girecord> records;
};

// The records of a file's bytes; "" when it is whole and well formed, else what
// is wrong and at which byte ("truncated draw record at byte 7").
std::string giread(const std::string& bytes, gipicture& picture);

// The drawing at the file's units (viewBox 0 0 32000 24000), one pixel of the
// screen being 50 units wide and 23950 / maxy high, in the colours of the
// default 16-colour palette on a black screen.
std::string gisvg(const gipicture& picture);
