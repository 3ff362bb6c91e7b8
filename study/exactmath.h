// The study's elementary functions, the same to the last digit wherever the
// study is compiled (the C libraries' exp, log, cosh... differ in the last bit
// from one library to another): worked in double-double arithmetic, which
// takes only the exactly rounded + - * /, and rounded once to the nearest
// double at the end.
#pragma once

namespace exactmath {

double exp(double x);
double log(double x);
double log1p(double x);
double log10(double x);
double cosh(double x);
double sinh(double x);
double tanh(double x);

}  // namespace exactmath
