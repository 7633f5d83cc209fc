/*
 * Converts points between world, viewport and screen space, and supplies the view and projection
 * matrices. The point conversions do not use the matrices: they rest on WorldToViewportPoint and
 * its inverse ViewPointAt, so a change to the projection must be made in both and in
 * projectionMatrix. A camera is listed with RenderSystem from OnEnable to OnDisable, and the
 * static lookups search that list.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"

namespace engine {

REFLECT_ENUM(CameraClearFlags, {"Skybox", 0}, {"SolidColor", 1}, {"Depth", 2}, {"Nothing", 3});
REFLECT_TYPE(Camera, Component) {
  t.field("fieldOfView", &Camera::fieldOfView);
  t.field("orthographic", &Camera::orthographic);
  t.field("orthographicSize", &Camera::orthographicSize);
  t.field("nearClipPlane", &Camera::nearClipPlane);
  t.field("farClipPlane", &Camera::farClipPlane);
  t.field("clearFlags", &Camera::clearFlags);
  t.field("backgroundColor", &Camera::backgroundColor);
  t.field("cullingMask", &Camera::cullingMask);
  t.field("depth", &Camera::depth);
  t.field("depthTextureMode", &Camera::depthTextureMode);
}

Camera* Camera::main() {
  World* w = World::Current();
  RenderSystem* rs = w ? w->FindSystem<RenderSystem>() : nullptr;
  if (!rs) return nullptr;
  for (Camera* c : rs->cameras())
    if (c->CompareTag("MainCamera")) return c;
  return nullptr;
}

// Returned by value, so a caller can enable or disable cameras while looping over the result.
std::vector<Camera*> Camera::allCameras() {
  World* w = World::Current();
  RenderSystem* rs = w ? w->FindSystem<RenderSystem>() : nullptr;
  return rs ? rs->cameras() : std::vector<Camera*>{};
}

// At least 1, so an empty screen cannot cause a division by zero in aspect or in the screen
// conversions.
int Camera::pixelWidth() const { return std::max(1, Screen::width); }
int Camera::pixelHeight() const { return std::max(1, Screen::height); }
float Camera::aspect() const { return static_cast<float>(pixelWidth()) / static_cast<float>(pixelHeight()); }

Matrix4 Camera::worldToCameraMatrix() const {
  // The object's pose without its scale; then flip z so the camera looks down -z.
  const Matrix4 pose = glm::translate(Matrix4(1.0f), transform().position()) * glm::mat4_cast(transform().rotation());
  // The flip multiplies from the left and so acts last: a point 5 units ahead has z = 5 after the
  // inverse pose and z = -5 in the result.
  return glm::scale(Matrix4(1.0f), Vector3(1, 1, -1)) * glm::inverse(pose);
}

Matrix4 Camera::projectionMatrix() const {
  if (orthographic) {
    const float h = orthographicSize, w = orthographicSize * aspect();
    return glm::ortho(-w, w, -h, h, nearClipPlane, farClipPlane);
  }
  return glm::perspective(fieldOfView * math::kDeg2Rad, aspect(), nearClipPlane, farClipPlane);
}

Vector3 Camera::WorldToViewportPoint(const Vector3& world) const {
  const Vector3 rel = glm::inverse(transform().rotation()) * (world - transform().position());
  // Returned unchanged as z. A negative value means the point is behind the camera, where the
  // perspective division also mirrors x and y, so callers must check the sign.
  const float depthAhead = rel.z;
  Vector2 ndc;
  if (orthographic) {
    ndc = Vector2(rel.x / (orthographicSize * aspect()), rel.y / orthographicSize);
  } else {
    const float halfHeight = std::tan(0.5f * fieldOfView * math::kDeg2Rad);
    // A point level with the camera has no place on screen; keep the numbers finite.
    const float d = std::abs(depthAhead) < 1e-7f ? (depthAhead < 0 ? -1e-7f : 1e-7f) : depthAhead;
    // With a 90 degree field of view halfHeight is 1. At aspect 2, a point 10 right and 10 ahead
    // gives 10 / (10 * 1 * 2) = 0.5, which is 0.75 across the viewport.
    ndc = Vector2(rel.x / (d * halfHeight * aspect()), rel.y / (d * halfHeight));
  }
  return Vector3(0.5f * (ndc.x + 1.0f), 0.5f * (ndc.y + 1.0f), depthAhead);
}

// Undoes WorldToViewportPoint: with the same 90 degree view and aspect 2, viewport (0.75, 0.5) at
// depth 10 gives (10, 0, 10). In perspective, depth 0 gives the camera's own position for every
// viewport point.
Vector3 Camera::ViewPointAt(const Vector2& viewport, float d) const {
  const Vector2 ndc = viewport * 2.0f - Vector2(1.0f);
  if (orthographic) return Vector3(ndc.x * orthographicSize * aspect(), ndc.y * orthographicSize, d);
  const float halfHeight = std::tan(0.5f * fieldOfView * math::kDeg2Rad);
  return Vector3(ndc.x * d * halfHeight * aspect(), ndc.y * d * halfHeight, d);
}

Vector3 Camera::ViewportToWorldPoint(const Vector3& viewport) const {
  // Rotation and position only, matching WorldToViewportPoint, so the object's scale does not
  // affect the result.
  return transform().position() + transform().rotation() * ViewPointAt(Vector2(viewport), viewport.z);
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const {
  const Vector3 v = WorldToViewportPoint(world);
  return Vector3(v.x * static_cast<float>(pixelWidth()), v.y * static_cast<float>(pixelHeight()), v.z);
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& screen) const {
  return ViewportToWorldPoint(Vector3(screen.x / static_cast<float>(pixelWidth()),
                                      screen.y / static_cast<float>(pixelHeight()), screen.z));
}

Ray Camera::ViewportPointToRay(const Vector2& viewport) const {
  const Vector3 origin = ViewportToWorldPoint(Vector3(viewport, nearClipPlane));
  if (orthographic) return Ray(origin, transform().forward());
  // The line from the eye through the near-plane point. It has no direction if nearClipPlane is 0,
  // since both points then coincide.
  return Ray(origin, origin - transform().position());
}

Ray Camera::ScreenPointToRay(const Vector2& screen) const {
  return ViewportPointToRay(Vector2(screen.x / static_cast<float>(pixelWidth()),
                                    screen.y / static_cast<float>(pixelHeight())));
}

void Camera::OnEnable() { world().GetSystem<RenderSystem>().Add(*this); }
void Camera::OnDisable() { world().GetSystem<RenderSystem>().Remove(*this); }

}  // namespace engine
