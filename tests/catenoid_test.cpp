// The exact catenoids of the study: the worked cases of the lesson, the
// catenaries through both rings, their areas against a numerical integration,
// the thresholds of the rings' distance, and the program's search beside them.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <vector>

#include "study/cases.h"
#include "study/catenoid.h"
#include "study/table.h"
#include "tests/support/recorddisplay.h"

namespace {

const double pi = 4 * std::atan(1.0);

// 2 pi \int y sqrt(1 + y'^2) dx by Simpson's rule, the catenary's y and y'
// taken as they are, not through its closed-form area.
double integratedarea(const catenoid::catenary& c, double X1) {
  const int n = 20000;
  auto f = [&](double x) {
    double y = c.a * std::cosh((x - c.b) / c.a), slope = std::sinh((x - c.b) / c.a);
    return y * std::sqrt(1 + slope * slope);
  };
  double h = X1 / n, s = f(0) + f(X1);
  for (int k = 1; k < n; ++k) s += (k % 2 ? 4 : 2) * f(k * h);
  return 2 * pi * s * h / 3;
}

TEST(Catenoid, WorkedCaseOfEqualUnitRings) {
  catenoid::rings r = catenoid::analyse(1, 1);
  ASSERT_TRUE(r.exists);
  EXPECT_NEAR(r.stable.area, 5.991796976, 5e-10);
  EXPECT_DOUBLE_EQ(r.disks, 2 * pi);
  EXPECT_EQ(r.winner, catenoid::least::stable);
  EXPECT_EQ(r.leastarea, r.stable.area);
  // Symmetric: the neck halfway, a cosh(1 / 2a) = 1 for both catenaries.
  EXPECT_NEAR(r.stable.b, 0.5, 1e-12);
  EXPECT_NEAR(r.unstable.b, 0.5, 1e-12);
  EXPECT_NEAR(r.stable.a * std::cosh(0.5 / r.stable.a), 1, 1e-13);
  EXPECT_NEAR(r.unstable.a * std::cosh(0.5 / r.unstable.a), 1, 1e-13);
  EXPECT_GT(r.stable.a, r.unstable.a);
}

// Rings near and far, equal and unequal: both catenaries pass through both
// rings, the closed-form areas are those of the integral, the stable one is
// the smaller, and the least is the smaller of it and the disks.
TEST(Catenoid, CatenariesThroughBothRingsWithTheirAreas) {
  const struct {
    double X1, Y1;
  } table[] = {{1, 1}, {0.3, 1}, {1.3, 1}, {0.5, 1.5}, {1, 3}, {0.2, 0.4}, {0.7, 1.3}, {2, 5}};
  for (auto [X1, Y1] : table) {
    SCOPED_TRACE(testing::Message() << "X1 = " << X1 << ", Y1 = " << Y1);
    catenoid::rings r = catenoid::analyse(X1, Y1);
    ASSERT_TRUE(r.exists);
    for (const catenoid::catenary* c : {&r.stable, &r.unstable}) {
      EXPECT_NEAR(c->radiusat(0), 1, 1e-12);
      EXPECT_NEAR(c->radiusat(X1) / Y1, 1, 1e-12);
      EXPECT_NEAR(c->area / integratedarea(*c, X1), 1, 1e-10);
      EXPECT_NEAR(catenoid::catenaryarea(*c, 0, X1) / c->area, 1, 1e-12);
    }
    EXPECT_LT(r.stable.area, r.unstable.area);
    EXPECT_NEAR(r.stable.overdisks, r.stable.area - r.disks, 1e-12 * r.disks);
    EXPECT_NEAR(r.unstable.overdisks, r.unstable.area - r.disks, 1e-12 * r.disks);
    EXPECT_GT(r.stable.u0, r.unstable.u0);
    EXPECT_DOUBLE_EQ(r.disks, pi * (1 + Y1 * Y1));
    EXPECT_EQ(r.leastarea, std::min(r.stable.area, r.disks));
  }
}

// Rings almost touching: the stable catenoid is the short cylinder, or the
// flat annulus between unequal rings; the unstable one all but the two disks.
TEST(Catenoid, NearRings) {
  for (double X1 : {1e-8, 1e-30}) {
    catenoid::rings r = catenoid::analyse(X1, 1);
    ASSERT_TRUE(r.exists);
    EXPECT_NEAR(r.stable.area / (2 * pi * X1), 1, 1e-12);
    EXPECT_NEAR(r.stable.a, 1, 1e-12);
    EXPECT_NEAR(r.unstable.area / r.disks, 1, 1e-6);
    catenoid::rings u = catenoid::analyse(X1, 2);
    ASSERT_TRUE(u.exists);
    EXPECT_NEAR(u.stable.area / (3 * pi), 1, 1e-6);
    EXPECT_NEAR(u.stable.radiusat(X1) / 2, 1, 1e-12);
  }
}

TEST(Catenoid, NoCatenoidForFarRings) {
  for (auto [X1, Y1] : {std::pair{1.33, 1.0}, {2.0, 0.1}, {10.0, 3.0}}) {
    catenoid::rings r = catenoid::analyse(X1, Y1);
    EXPECT_FALSE(r.exists) << X1 << " " << Y1;
    EXPECT_EQ(r.winner, catenoid::least::disks);
    EXPECT_EQ(r.leastarea, r.disks);
  }
}

// The thresholds the lesson quotes for equal unit rings, and what they mean:
// the two catenaries merge at the one, the stable area meets the disks' at the other.
TEST(Catenoid, ThresholdsOfEqualUnitRings) {
  double limit = catenoid::existencelimit(1), cross = catenoid::crossover(1);
  EXPECT_NEAR(limit, catenoid::existenceunit, 1e-4);
  EXPECT_NEAR(cross, catenoid::crossoverunit, 1e-4);
  catenoid::rings justin = catenoid::analyse(limit * (1 - 1e-9), 1);
  ASSERT_TRUE(justin.exists);
  EXPECT_NEAR(justin.stable.a / justin.unstable.a, 1, 1e-3);
  EXPECT_FALSE(catenoid::analyse(limit * (1 + 1e-9), 1).exists);
  catenoid::rings at = catenoid::analyse(cross, 1);
  EXPECT_NEAR(at.stable.area, at.disks, 1e-9);
  EXPECT_EQ(catenoid::analyse(cross - 1e-6, 1).winner, catenoid::least::stable);
  EXPECT_EQ(catenoid::analyse(cross + 1e-6, 1).winner, catenoid::least::disks);
}

// For other rings the limit stands against a plain scan of the catenaries
// through (0, 1): the highest point they leave below Y1 at X1 is Y1 itself.
TEST(Catenoid, ExistenceLimitAgainstAScanOfTheFamily) {
  for (double Y1 : {0.5, 2.0, 4.0}) {
    double limit = catenoid::existencelimit(Y1);
    auto lowestreach = [](double X1) {
      double best = INFINITY;
      for (int k = 0; k <= 400000; ++k) {
        double u0 = -8 + 16.0 * k / 400000;
        best = std::min(best, std::cosh(u0 + X1 * std::cosh(u0)) / std::cosh(u0));
      }
      return best;
    };
    EXPECT_NEAR(lowestreach(limit) / Y1, 1, 1e-6) << Y1;
    EXPECT_LT(lowestreach(limit * 0.999), Y1);
    EXPECT_GT(lowestreach(limit * 1.001), Y1);
  }
}

// Rings (0, 1), (X1, Y1) seen from the far end and scaled by 1 / Y1 are the
// rings (0, 1), (X1 / Y1, 1 / Y1): the same surfaces, areas over Y1^2.
TEST(Catenoid, TheRingsSwappedAndScaled) {
  for (auto [X1, Y1] : {std::pair{0.7, 1.3}, {1.0, 3.0}, {0.05, 0.2}, {2.0, 5.0}, {5.0, 1e20}}) {
    SCOPED_TRACE(testing::Message() << "X1 = " << X1 << ", Y1 = " << Y1);
    catenoid::rings r = catenoid::analyse(X1, Y1), s = catenoid::analyse(X1 / Y1, 1 / Y1);
    ASSERT_TRUE(r.exists && s.exists);
    EXPECT_NEAR(s.stable.area * Y1 * Y1 / r.stable.area, 1, 1e-12);
    EXPECT_NEAR(s.unstable.area * Y1 * Y1 / r.unstable.area, 1, 1e-10);
    EXPECT_NEAR(s.stable.a * Y1 / r.stable.a, 1, 1e-12);
    EXPECT_NEAR(catenoid::existencelimit(1 / Y1) * Y1 / catenoid::existencelimit(Y1), 1, 1e-12);
    double cross = catenoid::crossover(Y1);
    ASSERT_TRUE(std::isfinite(cross));
    EXPECT_NEAR(catenoid::crossover(1 / Y1) * Y1 / cross, 1, 1e-10);
    catenoid::rings at = catenoid::analyse(cross, Y1);
    EXPECT_NEAR(at.stable.area / at.disks, 1, 1e-12);
  }
}

struct searchcase {
  int16_t N;
  start from;
  double X1, Y1;
};

// The program's search as the study runs it: the lesson's figures, and for
// other rings a minimum never below the exact least area, close to it for
// many variables from the cone, the disks kept from the disks.
TEST(StudyCases, SearchBesideTheExactArea) {
  displayreset();
  displayrecording = false;
  caseresult r = runcase({99, start::cone, 1, 1});
  ASSERT_TRUE(r.ok);
  EXPECT_EQ(screenminimum(r.minimum).substr(0, 11), "5.991857418");
  studyrow row{{99, start::cone, 1, 1}, r, catenoid::analyse(1, 1).leastarea};
  EXPECT_NEAR(relativegap(row), 1.0e-5, 0.05e-5);
  EXPECT_FALSE(endednearDisks(r));
  for (auto [N, from, gap] : {std::tuple{10, start::cone, 6.4e-4}, {30, start::cone, 6.2e-5}}) {
    caseresult q = runcase({int16_t(N), from, 1, 1});
    studyrow qr{{int16_t(N), from, 1, 1}, q, row.least};
    EXPECT_NEAR(relativegap(qr), gap, 0.05 * gap) << N;
  }

  const searchcase table[] = {{60, start::cone, 0.7, 1.3}, {60, start::cone, 0.4, 0.6},
                              {40, start::disks, 0.7, 1.3}, {40, start::disks, 1.2, 1}};
  for (const searchcase& c : table) {
    SCOPED_TRACE(testing::Message() << c.N << " " << startname(c.from) << " " << c.X1 << " " << c.Y1);
    catenoid::rings exact = catenoid::analyse(c.X1, c.Y1);
    caseresult q = runcase({c.N, c.from, c.X1, c.Y1});
    ASSERT_TRUE(q.ok);
    EXPECT_GE(q.minimum, exact.leastarea);
    ASSERT_EQ(q.ordinates.size(), std::size_t(c.N) + 1);
    if (c.from == start::cone) {
      EXPECT_LT((q.minimum - exact.leastarea) / exact.leastarea, 1e-4);
      EXPECT_FALSE(endednearDisks(q));
      // The broken line near the catenary at its nodes.
      for (int k = 1; k <= c.N; ++k)
        EXPECT_NEAR(q.ordinates[k], exact.stable.radiusat((k - 1) * c.X1 / (c.N - 1)), 2e-2) << k;
    } else {
      EXPECT_EQ(q.minimum, exact.disks);
      EXPECT_TRUE(endednearDisks(q));
    }
  }
}

// Where no process can be started the cases run one after another in one
// process: each must end exactly as in a process of its own, whatever ran
// before it (the list is also run backwards).
TEST(StudyCases, OneAfterAnotherAsInProcessesOfTheirOwn) {
  displayreset();
  displayrecording = false;
  const std::vector<studycase> cases = {{30, start::cone, 1, 1},   {5, start::disks, 0.7, 1.3},
                                        {2, start::cone, 1.4, 0.8}, {17, start::cone, 0.4, 0.6},
                                        {9, start::disks, 1.2, 1},  {3, start::cone, 2, 1E+30}};
  char folder[] = "/tmp/minsurf-XXXXXX";
  ASSERT_NE(mkdtemp(folder), nullptr);
  const std::vector<caseresult> apart = runcases(cases, 3, folder, false);
  rmdir(folder);
  std::vector<studycase> backwards(cases.rbegin(), cases.rend());
  const std::vector<caseresult> forwards = runcasesinturn(cases), reversed = runcasesinturn(backwards);
  ASSERT_EQ(forwards.size(), cases.size());
  for (std::size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(testing::Message() << cases[i].N << " " << startname(cases[i].from) << " " << cases[i].X1);
    for (const caseresult* r : {&forwards[i], &reversed[cases.size() - 1 - i]}) {
      ASSERT_TRUE(apart[i].ok);
      EXPECT_EQ(r->ok, apart[i].ok);
      EXPECT_EQ(r->minimum, apart[i].minimum);
      EXPECT_EQ(r->count, apart[i].count);
      EXPECT_EQ(r->ordinates, apart[i].ordinates);
    }
  }
}

}  // namespace
