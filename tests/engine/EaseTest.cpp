/*
 * Checks easing functions, which map progress from 0 to 1 onto a shaped value, and the conversion
 * between shapes and their names. Shared end conditions and name round trips loop over one list of
 * shapes, while tables and sampling cover the values between. Evaluation keeps no state, so the
 * order of samples does not matter.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/run/Ease.h"

namespace engine {
namespace {

// The end-point and name tests see only what is listed here, so a new shape has to be added to be
// covered by them.
constexpr Ease kAll[] = {
    Ease::Linear,    Ease::InQuad,     Ease::OutQuad,      Ease::InOutQuad, Ease::InCubic,
    Ease::OutCubic,  Ease::InOutCubic, Ease::InSine,       Ease::OutSine,   Ease::InOutSine,
    Ease::InBack,    Ease::OutBack,    Ease::InOutBack,    Ease::InElastic, Ease::OutElastic,
    Ease::InOutElastic, Ease::InBounce, Ease::OutBounce,   Ease::InOutBounce,
};

TEST(EaseTest, EveryShapeStartsAtZeroAndEndsExactlyAtOne) {
  for (Ease e : kAll) {
    SCOPED_TRACE(std::string(EaseName(e)));
    // Exact equality is intended: a finished animation should land on its target with no rounding
    // left over.
    EXPECT_EQ(Evaluate(e, 0.0f), 0.0f);
    EXPECT_EQ(Evaluate(e, 1.0f), 1.0f);
    EXPECT_EQ(Evaluate(e, -0.5f), 0.0f) << "progress is clamped";
    EXPECT_EQ(Evaluate(e, 2.0f), 1.0f);
    // Continuous at the ends: nearly-finished is nearly one.
    EXPECT_NEAR(Evaluate(e, 0.999f), 1.0f, 0.03f);
    EXPECT_NEAR(Evaluate(e, 0.001f), 0.0f, 0.03f);
  }
}

TEST(EaseTest, KnownValuesInBetween) {
  struct Case {
    Ease ease;
    float t;
    float expected;
  };
  // Out shapes mirror their In shapes as 1 - in(1 - t): OutQuad at 0.5 is 1 - 0.25 = 0.75, and
  // InBounce at 0.5 is 1 - 0.765625 = 0.234375. InOutCubic at 0.75 is 1 - 0.5^3 / 2 = 0.9375.
  const Case cases[] = {
      {Ease::Linear, 0.3f, 0.3f},         {Ease::InQuad, 0.5f, 0.25f},
      {Ease::OutQuad, 0.5f, 0.75f},       {Ease::InOutQuad, 0.25f, 0.125f},
      {Ease::InCubic, 0.5f, 0.125f},      {Ease::OutCubic, 0.5f, 0.875f},
      {Ease::InOutCubic, 0.5f, 0.5f},     {Ease::InOutCubic, 0.75f, 0.9375f},
      {Ease::InSine, 0.5f, 0.29289f},     {Ease::OutSine, 0.5f, 0.70711f},
      {Ease::InOutSine, 0.5f, 0.5f},      {Ease::OutBounce, 0.5f, 0.765625f},
      {Ease::InBounce, 0.5f, 0.234375f},  {Ease::InOutBounce, 0.5f, 0.5f},
      {Ease::InOutBack, 0.5f, 0.5f},      {Ease::InOutElastic, 0.5f, 0.5f},
      {Ease::InBack, 0.5f, -0.0876975f},  {Ease::OutBack, 0.5f, 1.0876975f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(EaseName(c.ease)) + " at " + std::to_string(c.t));
    EXPECT_NEAR(Evaluate(c.ease, c.t), c.expected, 1e-4f);
  }
}

TEST(EaseTest, BackAndElasticOvershoot) {
  // The starting values lie on the far side of the expected extremes, so the samples replace them.
  float lowestInBack = 1.0f;
  float highestOutBack = 0.0f;
  float highestOutElastic = 0.0f;
  for (int i = 0; i <= 100; ++i) {
    const float t = static_cast<float>(i) / 100.0f;
    lowestInBack = std::min(lowestInBack, Evaluate(Ease::InBack, t));
    highestOutBack = std::max(highestOutBack, Evaluate(Ease::OutBack, t));
    highestOutElastic = std::max(highestOutElastic, Evaluate(Ease::OutElastic, t));
  }
  // The true extreme may fall between two of the 0.01 steps, hence the tolerance.
  EXPECT_NEAR(lowestInBack, -0.1f, 0.005f) << "the usual overshoot of about 10 %";
  EXPECT_NEAR(highestOutBack, 1.1f, 0.005f);
  EXPECT_GT(highestOutElastic, 1.3f);
}

TEST(EaseTest, ParsesNamesFromData) {
  for (Ease e : kAll) {
    EXPECT_EQ(ParseEase(EaseName(e)), e);
  }
  // Case is ignored, and a leading "ease" is skipped. The word "ease" alone leaves no shape name,
  // so it yields nullopt like an unknown name.
  EXPECT_EQ(ParseEase("outback"), Ease::OutBack);
  EXPECT_EQ(ParseEase("INOUTSINE"), Ease::InOutSine);
  EXPECT_EQ(ParseEase("easeOutQuad"), Ease::OutQuad);
  EXPECT_EQ(ParseEase("Bogus"), std::nullopt);
  EXPECT_EQ(ParseEase(""), std::nullopt);
  EXPECT_EQ(ParseEase("ease"), std::nullopt);
}

}  // namespace
}  // namespace engine
