// Range mapping and per-axis clamping from the toolbox.
#include <gtest/gtest.h>

#include <cmath>

#include "devtools/VelmoExtensions.h"
#include "devtools/VelmoUtilities.h"

using Velmo::Tools::VelmoExtensions;
using Velmo::Tools::VelmoUtilities;

// The expected values follow outMin + (x - inMin) / (inMax - inMin) * (outMax - outMin). For the
// reversed input range that is (25 - 100) / (0 - 100) = 0.75, so the bounds may come in either
// order.
TEST(Map, MapsLinearlyWithoutClamping) {
  struct Case {
    float x, inMin, inMax, outMin, outMax, expected;
  };
  const Case cases[] = {
      {0.45f, 0.0f, 0.9f, 0.0f, 1.0f, 0.5f},
      {1.2f, 0.0f, 0.9f, 0.0f, 1.0f, 4.0f / 3.0f},    // past the input range: past the output range
      {-0.9f, 0.0f, 0.9f, 0.0f, 1.0f, -1.0f},
      {50.0f, 0.0f, 100.0f, 0.8f, 1.2f, 1.0f},         // into a range that does not start at zero
      {2.0f, 0.0f, 4.0f, 10.0f, 0.0f, 5.0f},           // reversed output range
      {25.0f, 100.0f, 0.0f, 0.0f, 1.0f, 0.75f},        // reversed input range
  };
  for (const Case& c : cases) {
    EXPECT_FLOAT_EQ(VelmoUtilities::Map(c.x, c.inMin, c.inMax, c.outMin, c.outMax), c.expected)
        << "Map(" << c.x << ", " << c.inMin << ", " << c.inMax << ", " << c.outMin << ", " << c.outMax << ")";
  }
}

TEST(Map, EqualInputBoundsGiveNoFiniteNumber) {
  // The input width is zero, so 0.5 / 0 gives infinity here and 0 / 0 gives NaN on the next line.
  // Callers have to keep the two input bounds apart.
  EXPECT_TRUE(std::isinf(VelmoUtilities::Map(1.0f, 0.5f, 0.5f, 0.0f, 1.0f)));
  EXPECT_TRUE(std::isnan(VelmoUtilities::Map(0.5f, 0.5f, 0.5f, 0.0f, 1.0f)));
}

TEST(VectorClamp, ClampsOnlyTheSelectedAxes) {
  struct Case {
    Vector3 value, axis;
    float min, max;
    Vector3 expected;
  };
  // In the first row x drops from 0.2 to 0.12 and z rises from 0.01 to 0.06, while y keeps 5
  // because its axis entry is 0. In the last row 0 lies below min 2 and becomes 2, and is not
  // lowered to max 1 afterwards.
  const Case cases[] = {
      {{0.2f, 5.0f, 0.01f}, {1, 0, 1}, 0.06f, 0.12f, {0.12f, 5.0f, 0.06f}},
      {{0.2f, 5.0f, 0.01f}, {0, 0, 0}, 0.06f, 0.12f, {0.2f, 5.0f, 0.01f}},
      {{-3.0f, 3.0f, 0.5f}, {-1, 2, 0.5f}, -1.0f, 1.0f, {-1.0f, 1.0f, 0.5f}},  // any non-zero selects
      {{0.0f, 0.0f, 0.0f}, {1, 1, 1}, 2.0f, 1.0f, {2.0f, 2.0f, 2.0f}},          // reversed range: min wins below
  };
  for (const Case& c : cases) {
    // ClampVector changes its argument, so it gets a copy and c.value stays intact for the calls
    // that return a result.
    Vector3 inPlace = c.value;
    VelmoExtensions::ClampVector(inPlace, c.axis, c.min, c.max);
    EXPECT_EQ(VelmoExtensions::VectorClamp(c.value, c.axis, c.min, c.max), c.expected);
    EXPECT_EQ(inPlace, c.expected);

    // The same rows also serve the two-dimensional overloads, with z left out.
    const Vector2 flat(c.value.x, c.value.y);
    Vector2 flatInPlace = flat;
    VelmoExtensions::ClampVector(flatInPlace, Vector2(c.axis.x, c.axis.y), c.min, c.max);
    EXPECT_EQ(VelmoExtensions::VectorClamp(flat, Vector2(c.axis.x, c.axis.y), c.min, c.max),
              Vector2(c.expected.x, c.expected.y));
    EXPECT_EQ(flatInPlace, Vector2(c.expected.x, c.expected.y));
  }
}
