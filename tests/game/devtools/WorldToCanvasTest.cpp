// Placing a world point on a screen-space interface layer.
#include <gtest/gtest.h>

#include "devtools/VelmoUtilities.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "support/TestWorld.h"

using Velmo::Tools::VelmoUtilities;

namespace {

// A camera at the origin looking along +z over an upright 1080 x 1920 screen, and a
// screen-space canvas holding a panel placed off its centre.
std::string Scene(const std::string& cameraFields, const std::string& canvasExtras) {
  return R"({"objects": [
    {"name": "Camera", "components": [{"type": "Camera", )" + cameraFields + R"(}]},
    {"name": "UI", "rect": {}, "components": [{"type": "Canvas"})" + canvasExtras + R"(], "children": [
      {"name": "Panel", "rect": {"anchoredPosition": [100, 50]}}]}]})";
}

}  // namespace

TEST(WorldToCanvasPosition, GivesThePointInTheParentsSpace) {
  struct Case {
    const char* what;
    std::string camera;
    std::string canvasExtras;
    Vector3 world;
    const char* parent;
    Vector2 expected;
  };
  // Orthographic size 5 over 1920 pixels: 192 pixels per world unit, so (1, 2) lands on
  // pixel (540 + 192, 960 + 384).
  const std::string ortho = R"("orthographic": true, "orthographicSize": 5)";
  const std::string halfScale =
      R"(, {"type": "CanvasScaler", "referenceResolution": [540, 960], "matchWidthOrHeight": 0})";
  const Case cases[] = {
      {"canvas centre", ortho, "", {1, 2, 10}, "UI", {192, 384}},
      {"nested panel", ortho, "", {1, 2, 10}, "Panel", {92, 334}},
      {"scaled canvas", ortho, halfScale, {1, 2, 10}, "UI", {96, 192}},
      {"behind the depth", ortho, "", {-1, -2, 3}, "UI", {-192, -384}},
      {"perspective, straight ahead", R"("fieldOfView": 60)", "", {0, 0, 7}, "UI", {0, 0}},
      // At depth d the top edge of a 60-degree view is d * tan(30) above the axis.
      {"perspective, top edge", R"("fieldOfView": 60)", "", {0, 8 * 0.577350269f, 8}, "Panel", {-100, 910}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    test::TestWorld tw;
    engine::Screen::SetResolution(1080, 1920);
    tw.LoadScene(Scene(c.camera, c.canvasExtras));
    const auto* camera = tw->FindFirst<engine::Camera>();
    Transform* parent = &tw->Find(c.parent)->transform();
    const Vector2 got = VelmoUtilities::WorldToCanvasPosition(c.world, camera, parent);
    EXPECT_NEAR(got.x, c.expected.x, 0.01f);
    EXPECT_NEAR(got.y, c.expected.y, 0.01f);
  }
}

TEST(WorldToCanvasPosition, WithoutCameraOrParentGivesTheOrigin) {
  test::TestWorld tw;
  tw.LoadScene(Scene(R"("fieldOfView": 60)", ""));
  const auto* camera = tw->FindFirst<engine::Camera>();
  Transform* parent = &tw->Find("UI")->transform();
  EXPECT_EQ(VelmoUtilities::WorldToCanvasPosition({1, 2, 3}, nullptr, parent), Vector2(0, 0));
  EXPECT_EQ(VelmoUtilities::WorldToCanvasPosition({1, 2, 3}, camera, nullptr), Vector2(0, 0));
}
