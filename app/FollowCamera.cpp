/*
 * Works out where the camera goes in three steps that keep no state between calls. Apply picks a
 * camera and the first active object tagged "Player", ReadTuning lays reflected component values
 * over the defaults, and Place turns the numbers into a position and rotation without touching the
 * scene. The tuning is looked up afresh on every Apply, so a changed value shows the next time it
 * runs.
 */
#include "app/FollowCamera.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/reflect/DataContext.h"
#include "engine/reflect/TypeInfo.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"

namespace app {

namespace {

// A reflected number or flag of a component, if it has one of that name and kind.
template <class T>
void ReadField(const engine::TypeInfo& type, const engine::Component& c, const char* name, T& out) {
  // The number travels through the field's own save writer as JSON, so the component's C++ type
  // need not be known here. A missing field, a value of another kind or a non-finite number leaves
  // `out` at its default.
  const engine::FieldInfo* field = type.FindField(name);
  if (!field || !field->write) return;
  engine::SaveContext save;
  const engine::Json value = field->write(engine::DataOf(&c), save);
  if constexpr (std::is_same_v<T, bool>) {
    if (value.is_boolean()) out = value.get<bool>();
  } else {
    if (value.is_number()) {
      const T v = value.get<T>();
      if (std::isfinite(v)) out = v;
    }
  }
}

engine::Camera* MainOrFirstCamera(engine::World& world) {
  if (engine::Camera* main = engine::Camera::main()) return main;
  if (auto* rs = world.FindSystem<engine::RenderSystem>())
    for (engine::Camera* c : rs->cameras())
      if (c->isActiveAndEnabled()) return c;
  return nullptr;
}

}  // namespace

FollowCameraTuning FollowCamera::ReadTuning(const engine::World& world) {
  FollowCameraTuning tuning;
  const engine::TypeInfo* type = engine::TypeRegistry::Get().Find("CameraDebug");
  if (!type) return tuning;
  const engine::Component* found = nullptr;
  world.VisitObjects(false, [&](engine::SceneObject& so) {
    for (const auto& c : so.components())
      if (c->isActiveAndEnabled() && c->type().IsA(*type)) {
        found = c.get();
        return false;
      }
    return true;
  });
  if (!found) return tuning;
  ReadField(*type, *found, "czameraPerspectiveProjection", tuning.perspective);
  ReadField(*type, *found, "czameraDistance", tuning.distance);
  ReadField(*type, *found, "czameraAngle", tuning.angle);
  ReadField(*type, *found, "czameraOffsetX", tuning.offsetX);
  ReadField(*type, *found, "cameraOffsetY", tuning.offsetY);
  return tuning;
}

void FollowCamera::Place(const FollowCameraTuning& tuning, const engine::Vector3& target, float fieldOfView,
                         float aspect, engine::Vector3& position, engine::Quaternion& rotation) {
  rotation = engine::math::Euler(tuning.angle, 0.0f, 0.0f);
  // Half the view's height and width at the hero's distance; the camera slides within its own
  // plane so the hero lands at the chosen place on screen.
  const float halfHeight = tuning.distance * std::tan(0.5f * fieldOfView * engine::math::kDeg2Rad);
  const float halfWidth = halfHeight * aspect;
  // An offset of 0.5 gives no slide. At distance 23 and a 60 degree view halfHeight is about
  // 13.28, so offsetY 0.25 gives -6.64: the camera moves up by that much and the hero shows a
  // quarter of the way up.
  const engine::Vector3 slide((2.0f * tuning.offsetX - 1.0f) * halfWidth, (2.0f * tuning.offsetY - 1.0f) * halfHeight,
                              tuning.distance);
  // `slide` is the hero's place as seen from the camera, hence the subtraction. With the defaults
  // the camera stands about 15.9 above the hero and 16.6 behind.
  position = target - rotation * slide;
}

bool FollowCamera::Apply(engine::World& world) {
  engine::Camera* camera = MainOrFirstCamera(world);
  if (!camera) return false;
  engine::SceneObject* hero = nullptr;
  for (engine::SceneObject* so : world.FindAllWithTag("Player"))
    if (so->activeInHierarchy()) {
      hero = so;
      break;
    }
  if (!hero) return false;
  const FollowCameraTuning tuning = ReadTuning(world);
  engine::Vector3 position;
  engine::Quaternion rotation;
  Place(tuning, hero->transform().position(), camera->fieldOfView, camera->aspect(), position, rotation);
  camera->transform().SetPositionAndRotation(position, rotation);
  camera->orthographic = !tuning.perspective;
  // Seen straight on, an orthographic view frames what the perspective one shows at the hero.
  if (camera->orthographic)
    camera->orthographicSize = tuning.distance * std::tan(0.5f * camera->fieldOfView * engine::math::kDeg2Rad);
  return true;
}

}  // namespace app
