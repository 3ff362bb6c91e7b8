// Record writers of the picture-description file. Every record is a run of
// little-endian 16-bit words (and one byte for a character), written to file
// picchan in one piece, with nothing between records:
//   colour     col + 32001
//   move       -X - 1, Y + 1
//   draw       X + 1, Y + 1
//   character  -(50x + 1), yword, code
#include "device/system/files.h"
#include "device/system/numtext.h"
#include "lib/tolm_internal.h"

static std::string word(int v) { return intbytes(static_cast<int16_t>(v)); }

void putcolourrecord(int16_t colour) { fileput(tolm.picchan, word(colour + 32001)); }

void putmoverecord(int16_t X, int16_t Y) { fileput(tolm.picchan, word(-X - 1) + word(Y + 1)); }

void putdrawrecord(int16_t X, int16_t Y) { fileput(tolm.picchan, word(X + 1) + word(Y + 1)); }

void putcharrecord(int16_t x, int16_t yword, uint8_t ch) {
  fileput(tolm.picchan, word(-(50 * x + 1)) + word(yword) + std::string(1, static_cast<char>(ch)));
}
