// Label texts of axis ticks: binary tails repaired, superfluous zeros and
// points dropped, and the plain display text whenever the repair strays.
#include <gtest/gtest.h>

#include "lib/tolm_internal.h"

namespace {

TEST(axlabel, labels) {
  const struct {
    float value, precision;
    const char* label;
  } cases[] = {
      {0.30000012f, 0.01f, ".3"},
      {0.9999999f, 0.01f, "1"},
      {99.99999f, 0.1f, "100"},
      {-0.6000001f, 0.01f, "-.6"},
      {2.5f, 0.1f, "2.5"},
      {1e7f, 1e5f, "1E+07"},
      {25000000.0f, 1e6f, "2.5E+07"},
      {1e-7f, 1e-9f, ".0000001"},  // repaired to "0", too far from the value
      {0.0002f, 0.00001f, ".0002"},
      {0.00001999999f, 1e-7f, "2E-05"},
      {99999990.0f, 450000.0f, "1E8"},  // the carry rewrites the exponent
      {0.09999999f, 0.001f, ".1"},       // "1E-1" after the carry, then the shorter double text
      {0.0f, 0.01f, "0"},
      {-2.0f, 0.04f, "-2"},
      {0.8f, 0.2f / 22, ".8"},
      {0.75f, 0.25f / 22, ".75"},
      {-0.75f, 0.25f / 22, "-.75"},
      {225.0f, 25.0f / 22, "225"},
      {0.6000000238f, 0.2f / 22, ".6"},
      {12999997.0f, 1e5f, "1.3E+07"},  // ...9997 rounds up to the next round number
      {1.000002f, 0.001f, "1"},        // ...0002 behind zeros rounds down
      {1.000003f, 0.001f, "1"},        // as does ...00003
      {1.000004f, 0.001f, "1.000004"},
      {100001.0f, 1.0f, "100001"},     // "100000" is too far off relatively
      {1000002.0f, 10.0f, "1000000"},
      {1000002.0f, 2.0f, "1000002"},   // the absolute error reaches the precision
      {10.00003f, 0.001f, "10"},
      {123456.0f, 1.0f, "123456"},
      {1e-17f, 1e-19f, "1D-17"},       // the double text is no longer
      {1e-20f, 1e-22f, "1E-20"},       // the double 1E-20 shows as 9.999999999999999D-21
      {2.000001f, 1e-7f, "2.000001"},  // the repair falls short of the precision
      {-1.2e-7f, 1e-9f, "-1.2E-07"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(axlabel(c.value, c.precision), c.label) << c.value << " at " << c.precision;
}

}  // namespace
