// Trails keep the recent path of their object for `time` seconds of game time.
#include <gtest/gtest.h>

#include "engine/render/TrailRenderer.h"
#include "support/TestWorld.h"

using namespace engine;

namespace {

// Points are added in frames 1 to 4. After frame 8 their ages are about 7, 6, 5 and 4 frames, and
// 0.09 s is 5.4 frames, so two remain; two frames later both are too old.
TEST(RenderTrail, KeepsTheRecentPathAndLetsItRunOut) {
  test::TestWorld tw;
  SceneObject& sword = tw->CreateObject("Sword");
  auto& trail = sword.AddComponent<TrailRenderer>();
  trail.time = 0.09f;
  trail.minVertexDistance = 0.5f;
  for (int i = 0; i < 4; ++i) {
    sword.transform().setPosition(Vector3(static_cast<float>(i), 0, 0));
    tw.Step(1);
  }
  sword.transform().setPosition(Vector3(3.2f, 0, 0));  // too small a step for a new point
  tw.Step(1);
  ASSERT_EQ(trail.positionCount(), 4);
  EXPECT_EQ(trail.GetPosition(0), Vector3(0, 0, 0)) << "oldest first";
  EXPECT_EQ(trail.GetPosition(3), Vector3(3, 0, 0));
  trail.emitting = false;
  // A jump this long would add a point if emitting were still on.
  sword.transform().setPosition(Vector3(9, 0, 0));
  tw.Step(3);
  EXPECT_EQ(trail.positionCount(), 2) << "points older than 0.09 s are gone; none added";
  tw.Step(2);
  EXPECT_EQ(trail.positionCount(), 0);
  trail.emitting = true;
  tw.Step(1);
  EXPECT_EQ(trail.positionCount(), 1);
  sword.SetActive(false);
  EXPECT_EQ(trail.positionCount(), 0) << "no streak across a jump when it comes back";
  // The default width falls evenly from 1 to 0 along the trail, so a quarter of the way gives
  // 0.75.
  EXPECT_FLOAT_EQ(trail.WidthAt(0.25f), 0.75f);
}

}  // namespace
