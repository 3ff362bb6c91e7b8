// Code page 866, the character set of every text on the screen.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

char32_t cp866char(uint8_t b);  // Unicode of a byte as the adapter shows it (0..31 as symbols)
// UTF-8 of a CP866 byte string; control bytes as their symbols, or as blanks when !symbols.
std::string cp866utf8(std::string_view bytes, bool symbols = false);
