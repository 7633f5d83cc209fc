#pragma once
// Tweens of an object's transform, owned by the object (World::tweens().Kill(object id) stops
// them) and dropped safely when the object is destroyed mid-tween.
#include <vector>

#include "engine/math/Math.h"
#include "engine/run/Tween.h"

namespace engine {

class SceneObject;

Tween TweenLocalScale(SceneObject& object, const Vector3& to, float duration);
Tween TweenPosition(SceneObject& object, const Vector3& to, float duration);
Tween TweenLocalPosition(SceneObject& object, const Vector3& to, float duration);
// Only the local height (y) moves; x and z stay wherever anything else puts them meanwhile.
Tween TweenLocalHeight(SceneObject& object, float to, float duration);

// Turns the object's world rotation through Euler angles (degrees) towards `to`: each angle
// runs the whole way from its current value (read in [0, 360)), so a turn of 1000° spins almost
// three times instead of taking the short arc of a quaternion blend.
Tween TweenEulerAngles(SceneObject& object, const Vector3& to, float duration);
// The same about the local axes, by `by` degrees from wherever the object is at the start;
// with endless loops it keeps spinning (360° per pass is one full turn per pass).
Tween TweenLocalEulerBy(SceneObject& object, const Vector3& by, float duration);
// Moves the object's world position along a smooth curve through `points` (world space) at an
// even speed; with `faceAlong` it turns about the vertical axis to face the way it walks.
Tween TweenPath(SceneObject& object, std::vector<Vector3> points, float duration, bool faceAlong);

}  // namespace engine
