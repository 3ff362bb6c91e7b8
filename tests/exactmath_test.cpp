// The study's elementary functions: rounded correctly (against the long double
// functions, wherever their value lies clear of a halfway point between two
// doubles), and the special values as the C library has them.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>
#include <random>

#include "study/exactmath.h"

namespace {

struct function {
  const char* name;
  double (*exact)(double);
  long double (*reference)(long double);
  double lo, hi;  // the arguments tried: lo..hi, and the same on a scale of powers of two
  bool scaled;
};

const function functions[] = {
    {"exp", exactmath::exp, [](long double x) { return expl(x); }, -740, 709, false},
    {"log", exactmath::log, [](long double x) { return logl(x); }, 0, 1, true},
    {"log1p", exactmath::log1p, [](long double x) { return log1pl(x); }, -0.999, 1e6, false},
    {"log10", exactmath::log10, [](long double x) { return log10l(x); }, 0, 1, true},
    {"cosh", exactmath::cosh, [](long double x) { return coshl(x); }, -710, 710, false},
    {"sinh", exactmath::sinh, [](long double x) { return sinhl(x); }, -710, 710, false},
    {"tanh", exactmath::tanh, [](long double x) { return tanhl(x); }, -25, 25, false},
};

TEST(ExactMath, RoundedCorrectly) {
  if (LDBL_MANT_DIG < 64) GTEST_SKIP() << "no long double wider than a double";
  std::mt19937_64 random(2026);
  for (const function& f : functions) {
    SCOPED_TRACE(f.name);
    int checked = 0;
    for (int i = 0; i < 20000; ++i) {
      double u = std::uniform_real_distribution<double>(f.lo, f.hi)(random);
      // Small arguments too, where series and cancellation matter.
      double x = f.scaled ? std::ldexp(u, int(random() % 400) - 200)
                          : (i % 2 ? u : std::ldexp(u / f.hi, -int(random() % 60)));
      if (f.scaled && !(x > 0)) continue;
      long double r = f.reference(x);
      double nearest = double(r);
      if (!std::isfinite(nearest) || nearest == 0) continue;
      // How far the reference lies from the halfway points beside its nearest double.
      long double ulp = std::nextafter(std::fabs(nearest), INFINITY) - std::fabs(nearest);
      long double off = std::fabs(r - (long double)nearest) / ulp;
      if (off > 0.5 - 1.0 / 64) continue;
      ++checked;
      ASSERT_EQ(f.exact(x), nearest) << std::hexfloat << x;
    }
    EXPECT_GT(checked, 15000);
  }
}

TEST(ExactMath, SpecialValues) {
  const double inf = std::numeric_limits<double>::infinity();
  struct value {
    const char* name;
    double got, want;
  } values[] = {
      {"exp(0)", exactmath::exp(0), 1},          {"exp(-inf)", exactmath::exp(-inf), 0},
      {"exp(inf)", exactmath::exp(inf), inf},    {"exp(710)", exactmath::exp(710), inf},
      {"log(1)", exactmath::log(1), 0},          {"log(0)", exactmath::log(0), -inf},
      {"log(inf)", exactmath::log(inf), inf},    {"log1p(0)", exactmath::log1p(0), 0},
      {"log1p(-1)", exactmath::log1p(-1), -inf}, {"log1p(1e-300)", exactmath::log1p(1e-300), 1e-300},
      {"log10(100)", exactmath::log10(100), 2},  {"log10(1e-30)", exactmath::log10(1e-30), -30},
      {"cosh(0)", exactmath::cosh(0), 1},        {"cosh(-inf)", exactmath::cosh(-inf), inf},
      {"cosh(711)", exactmath::cosh(711), inf},  {"sinh(-inf)", exactmath::sinh(-inf), -inf},
      {"tanh(40)", exactmath::tanh(40), 1},      {"tanh(-1e300)", exactmath::tanh(-1e300), -1},
      {"sinh(1e-200)", exactmath::sinh(1e-200), 1e-200}, {"tanh(-1e-200)", exactmath::tanh(-1e-200), -1e-200},
  };
  for (const value& v : values) EXPECT_EQ(v.got, v.want) << v.name;
  for (double nan : {exactmath::log(-1), exactmath::log1p(-2), exactmath::exp(NAN), exactmath::cosh(NAN),
                     exactmath::tanh(NAN)})
    EXPECT_TRUE(std::isnan(nan));
  EXPECT_TRUE(std::signbit(exactmath::sinh(-0.0)));
}

}  // namespace
