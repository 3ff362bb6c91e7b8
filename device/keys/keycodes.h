// The key texts of the PC keyboard as the program reads them: one byte for a
// key that gives a character, or two bytes, 0 and the key's scan code, for one
// that does not. Ctrl+Break travels as 0, 0 (the keyboard buffer takes it as a
// flag, not a key).
#pragma once
#include <string>

// Character codes of keys.
constexpr char keyctrlc = 3, keybackspace = 8, keytab = 9, keyenter = 13, keyesc = 27;

// Scan codes.
constexpr int scanbreak = 0;                   // Ctrl+Break
constexpr int scanshifttab = 15;
constexpr int scanf1 = 59;                     // F1..F10: 59..68
constexpr int scanf10 = 68;
constexpr int scanhome = 71, scanup = 72, scanpgup = 73, scanleft = 75, scanright = 77;
constexpr int scanend = 79, scandown = 80, scanpgdn = 81, scanins = 82, scandel = 83;
constexpr int scanshiftf1 = 84, scanctrlf1 = 94, scanaltf1 = 104;  // each to F10 as F1..F10
constexpr int scanf11 = 133, scanf12 = 134;

// The key text of a character key, and that of a scan code.
inline std::string keytext(char code) { return std::string(1, code); }
inline std::string scan(int code) { return std::string(1, '\0') + char(code); }
