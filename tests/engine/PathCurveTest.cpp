// The curve through authored points and the tween that walks an object along it.
#include <gtest/gtest.h>

#include "engine/core/SceneObject.h"
#include "engine/core/TransformTweens.h"
#include "engine/run/PathCurve.h"
#include "support/TestWorld.h"

using engine::PathCurve;
using engine::Vector3;

namespace {

bool Near(const Vector3& a, const Vector3& b, float tolerance = 1e-3f) { return glm::length(a - b) < tolerance; }

}  // namespace

TEST(PathCurve, PassesThroughEveryPointAtAnEvenSpeed) {
  // Two legs of different lengths on a straight line: even speed puts half the length at x = 6.
  const PathCurve line({Vector3(0, 0, 0), Vector3(2, 0, 0), Vector3(12, 0, 0)});
  EXPECT_TRUE(Near(line.Evaluate(0.0f), Vector3(0, 0, 0)));
  EXPECT_TRUE(Near(line.Evaluate(1.0f), Vector3(12, 0, 0)));
  EXPECT_NEAR(line.length(), 12.0f, 0.05f);
  EXPECT_NEAR(line.Evaluate(0.5f).x, 6.0f, 0.1f);
  EXPECT_TRUE(Near(line.Evaluate(-1.0f), Vector3(0, 0, 0))) << "clamped";

  // A corner is rounded but still visited.
  const PathCurve corner({Vector3(0, 0, 0), Vector3(4, 0, 0), Vector3(4, 0, 4)});
  float closest = 1e9f;
  for (int i = 0; i <= 400; ++i) closest = std::min(closest, glm::length(corner.Evaluate(i / 400.0f) - Vector3(4, 0, 0)));
  EXPECT_LT(closest, 0.02f);
  EXPECT_GT(corner.Tangent(1.0f).z, 0.9f) << "leaving the corner towards +z";

  EXPECT_TRUE(Near(PathCurve({Vector3(3, 1, 2)}).Evaluate(0.5f), Vector3(3, 1, 2))) << "one point: stand there";
  EXPECT_TRUE(Near(PathCurve().Evaluate(0.5f), Vector3(0.0f)));
}

TEST(PathCurve, TheTweenWalksTheObjectAlongFacingTheWayItGoes) {
  test::TestWorld tw;
  engine::SceneObject& walker = tw->CreateObject("Walker");
  engine::TweenPath(walker, {Vector3(0, 0, 0), Vector3(0, 0, 5), Vector3(5, 0, 10)}, 1.0f, true);
  tw.Advance(0.25f);
  EXPECT_GT(walker.transform().position().z, 0.5f);
  EXPECT_GT(walker.transform().forward().z, 0.7f) << "heading along +z first";
  tw.Advance(0.8f);
  EXPECT_TRUE(Near(walker.transform().position(), Vector3(5, 0, 10)));
  EXPECT_GT(walker.transform().forward().x, 0.5f) << "turned towards +x by the end";
  EXPECT_NEAR(walker.transform().forward().y, 0.0f, 1e-4f) << "upright";
}
