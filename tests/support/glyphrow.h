// The glyph row r (0..charheight-1) of code c as the font selector draws it:
// 0 the 8x8 font, 1 the 8x8 font with every row doubled, 2 the 8x16 font.
#pragma once
#include <cstdint>

#include "lib/tolm_internal.h"

inline uint8_t glyphrow(int fontcode, int c, int r) {
  const int g = c < 32 ? 0 : c - 32;
  if (fontcode == 0) return font8[8 * g + r];
  if (fontcode == 1) return font8[8 * g + r / 2];
  return font16[16 * g + r];
}
