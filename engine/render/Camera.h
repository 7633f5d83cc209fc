#pragma once
// The eye the world is drawn from: perspective (vertical fieldOfView) or orthographic
// (orthographicSize is half the view's height in world units), looking along the object's
// forward axis (+z) with its up (+y) on screen. It fills the screen (Screen::width x height).
//
// Screen points are pixels from the bottom-left corner; their z is the distance in front of the
// camera along its forward axis, in world units. Viewport points are the same in 0..1.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Layers.h"
#include "engine/math/Math.h"
#include "engine/math/Ray.h"

namespace engine {

enum class CameraClearFlags { Skybox, SolidColor, Depth, Nothing };

// Flags for Camera::depthTextureMode; combine with |.
struct DepthTextureMode {
  static constexpr int None = 0;
  static constexpr int Depth = 1;
  static constexpr int DepthNormals = 2;
  static constexpr int MotionVectors = 4;
};

class Camera : public Component {
 public:
  float fieldOfView = 60.0f;  // degrees, vertical
  bool orthographic = false;
  float orthographicSize = 5.0f;
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000.0f;
  CameraClearFlags clearFlags = CameraClearFlags::Skybox;
  Color backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};
  LayerMask cullingMask = LayerMask::Everything();
  float depth = 0.0f;  // cameras draw from low to high
  int depthTextureMode = DepthTextureMode::None;

  // The first enabled camera tagged "MainCamera", in the order cameras were enabled; null if none.
  static Camera* main();
  static std::vector<Camera*> allCameras();

  int pixelWidth() const;
  int pixelHeight() const;
  float aspect() const;

  // Camera space follows the usual GL convention (the camera looks down its -z), so the
  // projection matrix feeds a GL renderer as it is.
  Matrix4 worldToCameraMatrix() const;
  Matrix4 cameraToWorldMatrix() const { return glm::inverse(worldToCameraMatrix()); }
  Matrix4 projectionMatrix() const;

  Vector3 WorldToScreenPoint(const Vector3& world) const;
  Vector3 ScreenToWorldPoint(const Vector3& screen) const;
  Vector3 WorldToViewportPoint(const Vector3& world) const;
  Vector3 ViewportToWorldPoint(const Vector3& viewport) const;
  // From the near plane through the point: along the view line for perspective, along the
  // forward axis for orthographic.
  Ray ScreenPointToRay(const Vector2& screen) const;
  Ray ScreenPointToRay(const Vector3& screen) const { return ScreenPointToRay(Vector2(screen)); }
  Ray ViewportPointToRay(const Vector2& viewport) const;

  void OnEnable() override;
  void OnDisable() override;

 private:
  // A point in camera space (x right, y up, z forward) for a viewport point at a depth.
  Vector3 ViewPointAt(const Vector2& viewport, float depth) const;
};

}  // namespace engine
