#pragma once
// Tweens of an object's transform, owned by the object (World::tweens().Kill(object id) stops
// them) and dropped safely when the object is destroyed mid-tween.
#include "engine/core/Math.h"
#include "engine/run/Tween.h"

namespace engine {

class SceneObject;

Tween TweenLocalScale(SceneObject& object, const Vector3& to, float duration);

}  // namespace engine
