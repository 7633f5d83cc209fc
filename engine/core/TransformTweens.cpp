#include "engine/core/TransformTweens.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/run/TweenRunner.h"

namespace engine {

Tween TweenLocalScale(SceneObject& object, const Vector3& to, float duration) {
  Ref<SceneObject> target(object);
  return object.world()
      .tweens()
      .Vec3(
          object.instanceId(), [target] { return target ? target->transform().localScale() : Vector3(0.0f); },
          [target](Vector3 s) {
            if (target) target->transform().setLocalScale(s);
          },
          to, duration)
      .SetAlive([target] { return static_cast<bool>(target); });
}

}  // namespace engine
