// The exact answer for the rings of the lesson: the catenoids through the
// circles of radius 1 at x = 0 and of radius Y1 at x = X1, and the two disks.
//
// A catenary through (0, 1) is y = a cosh((x - b) / a) with a = 1 / cosh u0,
// b = -a u0, where u0 = -b / a is where the near ring sits on the catenary's own
// scale; it reaches x = X1 at u1 = u0 + X1 cosh u0. It meets the far ring when
//     g(u0) = log cosh(u0 + X1 cosh u0) - log cosh u0 - log Y1 = 0.
// g falls and then rises: no root (no catenoid), one (the two have merged) or
// two. The root of larger u0 is the shallow, stable catenoid of smaller area;
// the other is the deep, unstable one.
#pragma once

namespace catenoid {

// Where the two-disk surface stops being the larger for equal unit rings, and
// where the catenoids end (both X1 for Y1 = 1), as the lesson quotes them.
constexpr double crossoverunit = 1.0554;
constexpr double existenceunit = 1.3255;

struct catenary {
  double a = 0, b = 0;   // y = a cosh((x - b) / a)
  double u0 = 0, u1 = 0; // (x - b) / a at the two rings
  double area = 0;       // the catenoid's lateral area
  double overdisks = 0;  // area less pi (1 + Y1^2), worked apart: exact also where
                         // the two differ in the last digits of the areas
  double radiusat(double x) const;
};

enum class least { stable, disks };

struct rings {
  double X1 = 0, Y1 = 0;
  bool exists = false;          // a catenoid through both rings
  catenary stable, unstable;    // when it exists (the same one when they have merged)
  double disks = 0;             // pi (1 + Y1^2)
  least winner = least::disks;  // the smaller of the stable catenoid and the disks
  double leastarea = 0;
};

rings analyse(double X1, double Y1);

// The largest X1 at which a catenoid through both rings exists, for this Y1.
double existencelimit(double Y1);
// The X1 at which the stable catenoid and the two disks have the same area; NaN
// when the catenoid is the smaller wherever it exists.
double crossover(double Y1);

// Lateral area between x = x0 and x = x1 of the catenoid of a.
double catenaryarea(const catenary& c, double x0, double x1);

}  // namespace catenoid
