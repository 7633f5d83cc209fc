// The window's camera follows the hero by the scene's camera tuning values.
#include <gtest/gtest.h>

#include "app/FollowCamera.h"
#include "engine/render/Camera.h"
#include "support/TestWorld.h"

namespace {

constexpr const char* kScene = R"({"objects": [
  {"name": "Main Camera", "tag": "MainCamera", "position": [0, 0, 0], "components": [{"type": "Camera"}]},
  {"name": "Hero", "tag": "Player", "position": [5, 0, 5]},
  {"name": "Tuning", "components": [{"type": "CameraDebug", "czameraPerspectiveProjection": false,
    "czameraDistance": 10, "czameraAngle": 30, "czameraOffsetX": 0.25, "cameraOffsetY": 0.6}]}
]})";

void ExpectNear(const engine::Vector3& a, const engine::Vector3& b) {
  EXPECT_NEAR(a.x, b.x, 1e-3f);
  EXPECT_NEAR(a.y, b.y, 1e-3f);
  EXPECT_NEAR(a.z, b.z, 1e-3f);
}

TEST(FollowCamera, PlacesTheMainCameraBehindAndAboveTheHeroByTheTuningValues) {
  test::TestWorld tw;
  tw.LoadScene(kScene);
  tw.Step();
  ASSERT_TRUE(app::FollowCamera::Apply(tw.world()));
  engine::Camera* cam = engine::Camera::main();
  ASSERT_NE(cam, nullptr);
  // Looking down 30 degrees along +z, 10 away, with the hero a quarter across and a little
  // above the middle of the view.
  ExpectNear(cam->transform().forward(), {0.0f, -0.5f, 0.8660f});
  ExpectNear(cam->WorldToViewportPoint({5, 0, 5}), {0.25f, 0.6f, 10.0f});
  EXPECT_TRUE(cam->orthographic);
}

TEST(FollowCamera, UsesDefaultsWithoutTuningAndLeavesTheCameraAloneWithoutAHero) {
  test::TestWorld tw;
  tw.LoadScene(R"({"objects": [
    {"name": "Main Camera", "tag": "MainCamera", "position": [1, 2, 3], "components": [{"type": "Camera"}]}]})");
  tw.Step();
  EXPECT_FALSE(app::FollowCamera::Apply(tw.world()));
  ExpectNear(engine::Camera::main()->transform().position(), {1, 2, 3});

  tw.LoadScene(R"({"objects": [{"name": "Hero", "tag": "Player", "position": [2, 0, 0]}]})");
  ASSERT_TRUE(app::FollowCamera::Apply(tw.world()));
  // The defaults: the hero in the middle of a perspective view 23 away, looking 43.7 degrees down.
  engine::Camera* cam = engine::Camera::main();
  ExpectNear(cam->WorldToViewportPoint({2, 0, 0}), {0.5f, 0.5f, 23.0f});
  EXPECT_NEAR(cam->transform().eulerAngles().x, 43.7f, 1e-3f);
  EXPECT_FALSE(cam->orthographic);
}

}  // namespace
