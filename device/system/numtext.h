// Number and text conversions with the exact display texts of the system.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

std::string numtext(int16_t v);   // " 7", "-12", " 0"
std::string numtext(float v);     // at most 7 significant digits: " 1.234568E+07", "-.5"
std::string numtext(double v);    // at most 16 significant digits, exponent marker D
double textnum(std::string_view t); // the number the text starts with; 0 if none
std::string intbytes(int16_t v);  // two bytes, low byte first

int16_t realint(double v);        // nearest, halves to even; "Overflow" outside int16
double realfix(double v);         // toward zero, keeps the real type
double realfloor(double v);       // toward minus infinity
