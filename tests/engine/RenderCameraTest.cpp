// Camera projection: world to screen and back, rays through screen points, the matrices a GL
// renderer uses, and which camera is the main one.
#include <gtest/gtest.h>

#include <string>

#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "support/TestWorld.h"

using namespace engine;

namespace {

// Checks that a camera's projection, its inverse, its rays and its matrices agree with one
// another. The parameterised tests run for two perspective poses and one orthographic pose,
// placing points by offsets in the camera's own space so that they lie in front of it however it
// is turned. Expected values are worked out from the transform and the screen size. Two plain
// tests at the end cover a change of screen size and the choice of main camera.
void ExpectNear(const Vector3& a, const Vector3& b, float tolerance, const std::string& what = {}) {
  EXPECT_NEAR(a.x, b.x, tolerance) << what;
  EXPECT_NEAR(a.y, b.y, tolerance) << what;
  EXPECT_NEAR(a.z, b.z, tolerance) << what;
}

struct CameraCase {
  // Becomes part of the test's name, so it must be unique and hold only letters, digits and
  // underscores.
  const char* name;
  bool orthographic;
  Vector3 position;
  Vector3 euler;
};

class RenderCameraTest : public ::testing::TestWithParam<CameraCase> {
 protected:
  Camera& MakeCamera(const CameraCase& c, const std::string& tag = "MainCamera") {
    SceneObject& so = tw->CreateObject("Camera");
    so.setTag(tag);
    so.transform().setPosition(c.position);
    so.transform().setEulerAngles(c.euler);
    Camera& cam = so.AddComponent<Camera>();
    cam.orthographic = c.orthographic;
    // The orthographic size and the field of view are both set for every case; a case only says
    // which projection it uses.
    cam.orthographicSize = 7.0f;
    cam.fieldOfView = 50.0f;
    return cam;
  }
  test::TestWorld tw;
};

TEST_P(RenderCameraTest, WorldToScreenAndBackAtTheSameDepthGivesThePoint) {
  Camera& cam = MakeCamera(GetParam());
  const Vector3 forward = cam.transform().forward();
  for (const Vector3& offset : {Vector3(0, 0, 12), Vector3(3, -2, 20), Vector3(-6, 4, 3), Vector3(0.5f, 9, 40)}) {
    const Vector3 world = cam.transform().TransformPoint(offset);
    const Vector3 screen = cam.WorldToScreenPoint(world);
    // Depth is measured along the view axis, not as straight distance: the offset (3, -2, 20) has
    // depth 20, though it is about 20.3 away. The way back needs this z to pick one point out of
    // all those behind the same pixel.
    EXPECT_NEAR(screen.z, glm::dot(world - cam.transform().position(), forward), 1e-3f) << "depth along forward";
    ExpectNear(cam.ScreenToWorldPoint(screen), world, 2e-3f, "round trip");
    ExpectNear(cam.ViewportToWorldPoint(cam.WorldToViewportPoint(world)), world, 2e-3f, "viewport round trip");
  }
}

TEST_P(RenderCameraTest, PointOnTheViewAxisIsAtTheScreenCentre) {
  Camera& cam = MakeCamera(GetParam());
  const Vector3 ahead = cam.transform().position() + cam.transform().forward() * 25.0f;
  ExpectNear(cam.WorldToScreenPoint(ahead), Vector3(Screen::width / 2.0f, Screen::height / 2.0f, 25.0f), 1e-2f);
  // Up in the world (the camera's up) is up on screen; right is right.
  const Vector3 upper = cam.WorldToScreenPoint(ahead + cam.transform().up());
  const Vector3 righter = cam.WorldToScreenPoint(ahead + cam.transform().right());
  // Screen y grows upwards, so a higher point has a larger y.
  EXPECT_GT(upper.y, Screen::height / 2.0f);
  EXPECT_GT(righter.x, Screen::width / 2.0f);
}

TEST_P(RenderCameraTest, MatricesProjectLikeWorldToScreenPoint) {
  Camera& cam = MakeCamera(GetParam());
  const Matrix4 viewProjection = cam.projectionMatrix() * cam.worldToCameraMatrix();
  for (const Vector3& offset : {Vector3(2, 1, 15), Vector3(-4, -3, 30)}) {
    const Vector3 world = cam.transform().TransformPoint(offset);
    const Vector4 clip = viewProjection * Vector4(world, 1.0f);
    // The divide by w gives perspective its foreshortening; in an orthographic projection w is 1
    // and it changes nothing.
    const Vector3 ndc = Vector3(clip) / clip.w;
    EXPECT_GT(ndc.z, -1.0f) << "inside the depth range";
    EXPECT_LT(ndc.z, 1.0f);
    const Vector3 screen = cam.WorldToScreenPoint(world);
    // Maps -1..1 onto 0..width, so 0 lands on half the width.
    EXPECT_NEAR((ndc.x + 1) * 0.5f * Screen::width, screen.x, 0.05f);
    EXPECT_NEAR((ndc.y + 1) * 0.5f * Screen::height, screen.y, 0.05f);
  }
}

TEST_P(RenderCameraTest, RayThroughAScreenPointPassesThroughWhatIsThere) {
  Camera& cam = MakeCamera(GetParam());
  const Vector3 world = cam.transform().TransformPoint(Vector3(3, -2, 18));
  // The depth is dropped here: the ray depends on the pixel alone.
  const Ray ray = cam.ScreenPointToRay(Vector2(cam.WorldToScreenPoint(world)));
  EXPECT_NEAR(glm::length(ray.direction), 1.0f, 1e-5f);
  // With a unit direction this dot product is the distance along the ray to the point nearest to
  // world. That point equals world only if the ray passes through it.
  const float along = glm::dot(world - ray.origin, ray.direction);
  ExpectNear(ray.GetPoint(along), world, 2e-3f);
  // Measured along forward, because an off-centre perspective ray meets the near plane further
  // from the camera than nearClipPlane.
  EXPECT_NEAR(glm::dot(ray.origin - cam.transform().position(), cam.transform().forward()), cam.nearClipPlane, 1e-4f)
      << "starts on the near plane";
  // Orthographic rays are all parallel to the view direction, while perspective rays fan out.
  if (GetParam().orthographic) ExpectNear(ray.direction, cam.transform().forward(), 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(Projections, RenderCameraTest,
                         ::testing::Values(CameraCase{"Perspective", false, {1, 2, -10}, {20, 30, 0}},
                                           CameraCase{"PerspectiveRolled", false, {0, 15, 0}, {60, -45, 10}},
                                           CameraCase{"Orthographic", true, {-3, 8, 5}, {35, 120, 0}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(RenderCameraScreen, FollowsTheScreenSize) {
  test::TestWorld tw;
  Screen::SetResolution(800, 600);
  Camera& cam = tw->CreateObject("Camera").AddComponent<Camera>();
  EXPECT_FLOAT_EQ(cam.aspect(), 800.0f / 600.0f);
  // The camera is left at the origin without rotation, so this point is on its axis and lands at
  // (400, 300).
  const Vector3 s = cam.WorldToScreenPoint(Vector3(0, 0, 10));
  EXPECT_NEAR(s.x, 400.0f, 1e-3f);
  EXPECT_NEAR(s.y, 300.0f, 1e-3f);
  // At depth d the vertical half-view is d * tan(fov / 2).
  const float half = 10.0f * std::tan(0.5f * cam.fieldOfView * math::kDeg2Rad);
  // A point at the top of the view must land on the top edge, y = 600. With a field of view of 60
  // degrees, for instance, half would be about 5.77.
  EXPECT_NEAR(cam.WorldToScreenPoint(Vector3(0, half, 10)).y, 600.0f, 1e-2f);
}

TEST(RenderCameraMain, IsTheFirstEnabledCameraTaggedMainCamera) {
  test::TestWorld tw;
  EXPECT_EQ(Camera::main(), nullptr);
  SceneObject& other = tw->CreateObject("Other");
  other.AddComponent<Camera>();
  EXPECT_EQ(Camera::main(), nullptr) << "untagged cameras do not count";
  SceneObject& first = tw->CreateObject("First");
  first.setTag("MainCamera");
  Camera& a = first.AddComponent<Camera>();
  SceneObject& second = tw->CreateObject("Second");
  second.setTag("MainCamera");
  Camera& b = second.AddComponent<Camera>();
  EXPECT_EQ(Camera::main(), &a);
  a.setEnabled(false);
  EXPECT_EQ(Camera::main(), &b);
  // Switching off the object hides its camera just as disabling the component does.
  second.SetActive(false);
  EXPECT_EQ(Camera::main(), nullptr);
  // Only the untagged camera is left: this list ignores tags but leaves out disabled and inactive
  // cameras.
  EXPECT_EQ(Camera::allCameras().size(), 1u);
}

}  // namespace
