/*
 * Samples curves, gradients and damped motion at chosen points and compares the results with
 * values worked out by hand. Curves and gradients are built from keys and then evaluated without
 * further state. The damping tests instead feed position and velocity from one call into the next,
 * so their frame order matters.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/run/AnimationCurve.h"
#include "engine/run/Gradient.h"
#include "engine/run/SmoothDamp.h"

namespace engine {
namespace {

TEST(CurveTest, HermiteSegmentsHeldFlatOutsideTheKeys) {
  const AnimationCurve line = AnimationCurve::Linear(0.0f, 2.0f, 2.0f, 6.0f);
  // The line climbs 4 over 2 seconds, so one second in gives 2 + 2 = 4. Times before the first key
  // or after the last return that key's value rather than extrapolating.
  EXPECT_FLOAT_EQ(line.Evaluate(1.0f), 4.0f);
  EXPECT_FLOAT_EQ(line.Evaluate(0.5f), 3.0f);
  EXPECT_FLOAT_EQ(line.Evaluate(-1.0f), 2.0f);
  EXPECT_FLOAT_EQ(line.Evaluate(9.0f), 6.0f);

  const AnimationCurve smooth = AnimationCurve::EaseInOut(0.0f, 0.0f, 1.0f, 1.0f);
  EXPECT_FLOAT_EQ(smooth.Evaluate(0.5f), 0.5f);
  EXPECT_FLOAT_EQ(smooth.Evaluate(0.25f), 0.15625f);  // 3s^2 - 2s^3

  EXPECT_FLOAT_EQ(AnimationCurve::Constant(0.0f, 1.0f, 0.7f).Evaluate(0.4f), 0.7f);
  EXPECT_FLOAT_EQ(AnimationCurve().Evaluate(0.5f), 0.0f);
}

TEST(CurveTest, KeysOutOfOrderAndSteppedTangents) {
  AnimationCurve punch({{1.0f, 0.0f, 0, 0}, {0.0f, 0.0f, 0, 0}, {0.5f, 1.0f, 0, 0}});
  EXPECT_FLOAT_EQ(punch.Evaluate(0.5f), 1.0f);
  // Sorted by time, the keys run 0, 0.5, 1. Flat tangents make the midpoint of a segment the mean
  // of its ends, here (0 + 1) / 2.
  EXPECT_FLOAT_EQ(punch.Evaluate(0.25f), 0.5f);
  EXPECT_FLOAT_EQ(punch.Evaluate(0.75f), 0.5f);

  const float inf = std::numeric_limits<float>::infinity();
  AnimationCurve step;
  // An infinite tangent turns the segment into a step: the earlier key's value holds until the
  // later key's time is reached exactly.
  step.AddKey({1.0f, 5.0f, inf, inf});
  step.AddKey({0.0f, 2.0f, inf, inf});
  EXPECT_FLOAT_EQ(step.keys.front().time, 0.0f) << "AddKey keeps time order";
  EXPECT_FLOAT_EQ(step.Evaluate(0.9f), 2.0f);
  EXPECT_FLOAT_EQ(step.Evaluate(1.0f), 5.0f);
}

TEST(CurveTest, GradientBlendsColourAndAlphaSeparately) {
  Gradient g;
  g.SetKeys({{Color(1, 0, 0), 0.0f}, {Color(0, 0, 1), 1.0f}}, {{1.0f, 0.0f}, {0.0f, 0.5f}});
  const Color mid = g.Evaluate(0.5f);
  EXPECT_FLOAT_EQ(mid.r, 0.5f);
  EXPECT_FLOAT_EQ(mid.b, 0.5f);
  EXPECT_FLOAT_EQ(mid.a, 0.0f);
  // Alpha has its own key times and falls from 1 to 0 by 0.5, so 0.25 is halfway down, while
  // colour is only a quarter of the way.
  EXPECT_FLOAT_EQ(g.Evaluate(0.25f).a, 0.5f);
  EXPECT_EQ(g.Evaluate(2.0f), Color(0, 0, 1, 0));

  g.mode = GradientMode::Fixed;  // flat bands: the colour of the next key
  EXPECT_EQ(g.Evaluate(0.4f), Color(0, 0, 1, 0));
  EXPECT_EQ(g.Evaluate(0.0f), Color(1, 0, 0, 1));

  EXPECT_EQ(Gradient().Evaluate(0.3f), Color::White());
}

TEST(CurveTest, SmoothDampReachesAStepTargetWithoutOvershoot) {
  struct Case {
    const char* name;
    float smoothTime;
    float dt;
    float startSpeed;  // already heading for the target
  };
  const Case cases[] = {
      {"smooth frames", 0.3f, 1.0f / 60.0f, 0.0f},
      {"frames longer than the smoothing", 0.05f, 0.1f, 0.0f},
      {"arriving fast", 0.3f, 1.0f / 30.0f, 80.0f},
  };
  const float inf = std::numeric_limits<float>::infinity();
  const Vector3 goal(10.0f, -4.0f, 2.0f);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    float x = 0.0f;
    float v = c.startSpeed;
    Vector3 p(0.0f);
    // Same speed as the scalar case, aimed straight at the goal, so both overloads face the same
    // kind of approach.
    Vector3 pv = glm::normalize(goal) * c.startSpeed;
    float previous = x;
    for (int i = 0; i < 120; ++i) {
      x = SmoothDamp(x, 10.0f, v, c.smoothTime, inf, c.dt);
      p = SmoothDamp(p, goal, pv, c.smoothTime, inf, c.dt);
      ASSERT_LE(x, 10.0f);
      ASSERT_GE(x, previous) << "moves one way only";
      // The offset from goal starts out pointing against the goal vector, giving -120 at the
      // origin. The product turns positive only once p has crossed beyond the goal.
      ASSERT_LE(glm::dot(p - goal, goal), 0.0f) << "never passes the target";
      previous = x;
    }
    EXPECT_NEAR(x, 10.0f, 0.01f);
    EXPECT_NEAR(glm::length(p - goal), 0.0f, 0.02f);
  }
}

TEST(CurveTest, SmoothDampHonoursMaxSpeedAndZeroStep) {
  float v = 0.0f;
  float x = 0.0f;
  // The cap applies to distance per step: 5 units a second for 0.1 s allows 0.5, and ten steps
  // allow 5. The slack in the check absorbs float rounding.
  for (int i = 0; i < 10; ++i) x = SmoothDamp(x, 100.0f, v, 0.1f, 5.0f, 0.1f);
  EXPECT_LE(x, 5.0f + 1e-3f) << "one second at 5 units a second at most";
  float w = 3.0f;
  EXPECT_EQ(SmoothDamp(1.0f, 9.0f, w, 0.2f, 10.0f, 0.0f), 1.0f);
  EXPECT_EQ(w, 3.0f) << "a paused frame changes nothing, and divides by nothing";
}

}  // namespace
}  // namespace engine
