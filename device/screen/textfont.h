// The adapter's 8x16 character set in code page 866: 16 rows per character,
// the leftmost pixel in the most significant bit.
#pragma once
#include <cstdint>

extern const uint8_t textfont[256][16];
