// Code page 866, the character set of every text on the screen, and the UTF-8
// that the world outside writes it in.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

char32_t cp866char(uint8_t b);  // Unicode of a byte as the adapter shows it (0..31 as symbols)
int cp866byte(char32_t c);      // the CP866 byte of a Unicode character (-1 if the code page lacks it)
// UTF-8 of a CP866 byte string; control bytes as their symbols, or as blanks when !symbols.
std::string cp866utf8(std::string_view bytes, bool symbols = false);

// One UTF-8 character at s[i] (i advances past what was read): its code point,
// or -1 if malformed. Strict: an overlong form, a surrogate or a code beyond
// U+10FFFF is malformed.
long utf8next(const std::string& s, std::size_t& i);
