/*
 * Builds tweens that read and write an object's Transform through closures. Each function takes
 * the runner from the object's world, files the tween under the object's instance id and captures
 * a Ref, so that later calls can test whether the object still exists. The Vector3 properties
 * share one helper that is handed a getter and a setter; height and path bring their own closures,
 * since one writes a single axis and the other follows a curve.
 */
#include "engine/core/TransformTweens.h"

#include <memory>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/run/PathCurve.h"
#include "engine/run/TweenRunner.h"

namespace engine {
namespace {

// A Vector3 tween on one transform property, read and written through `get` and `set`.
template <class Get, class Set>
Tween TransformVec3(SceneObject& object, const Vector3& to, float duration, Get get, Set set) {
  Ref<SceneObject> target(object);
  return object.world()
      .tweens()
      .Vec3(
          object.instanceId(), [target, get] { return target ? get(target->transform()) : Vector3(0.0f); },
          [target, set](Vector3 v) {
            // The setter tests the Ref itself, so a write that comes after the object is gone does
            // nothing.
            if (target) set(target->transform(), v);
          },
          to, duration)
      .SetAlive([target] { return static_cast<bool>(target); });
}

}  // namespace

Tween TweenLocalScale(SceneObject& object, const Vector3& to, float duration) {
  return TransformVec3(
      object, to, duration, [](Transform& t) { return t.localScale(); },
      [](Transform& t, const Vector3& v) { t.setLocalScale(v); });
}

Tween TweenPosition(SceneObject& object, const Vector3& to, float duration) {
  return TransformVec3(
      object, to, duration, [](Transform& t) { return t.position(); },
      [](Transform& t, const Vector3& v) { t.setPosition(v); });
}

Tween TweenLocalPosition(SceneObject& object, const Vector3& to, float duration) {
  return TransformVec3(
      object, to, duration, [](Transform& t) { return t.localPosition(); },
      [](Transform& t, const Vector3& v) { t.setLocalPosition(v); });
}

Tween TweenLocalHeight(SceneObject& object, float to, float duration) {
  Ref<SceneObject> target(object);
  return object.world()
      .tweens()
      .Float(
          object.instanceId(), [target] { return target ? target->transform().localPosition().y : 0.0f; },
          [target](float y) {
            if (!target) return;
            // The position is read afresh at each write, so x and z set by other code between
            // ticks survive: at (3, 1, 5) a height of 2 writes (3, 2, 5).
            Vector3 p = target->transform().localPosition();
            p.y = y;
            target->transform().setLocalPosition(p);
          },
          to, duration)
      .SetAlive([target] { return static_cast<bool>(target); });
}

// The angles are blended as plain numbers, so going from 350 to 10 sweeps back through 340 degrees
// instead of forward through 20.
Tween TweenEulerAngles(SceneObject& object, const Vector3& to, float duration) {
  return TransformVec3(
      object, to, duration, [](Transform& t) { return t.eulerAngles(); },
      [](Transform& t, const Vector3& v) { t.setEulerAngles(v); });
}

Tween TweenLocalEulerBy(SceneObject& object, const Vector3& by, float duration) {
  Tween t = TransformVec3(
      object, by, duration, [](Transform& tr) { return tr.localEulerAngles(); },
      [](Transform& tr, const Vector3& v) { tr.setLocalEulerAngles(v); });
  // Makes `by` an offset instead of an end value: starting at 30, a `by` of 90 ends at 120.
  t.SetRelative(true);
  return t;
}

Tween TweenPath(SceneObject& object, std::vector<Vector3> points, float duration, bool faceAlong) {
  Ref<SceneObject> target(object);
  // Built once and shared, so copies of the closure below don't copy the points.
  auto curve = std::make_shared<const PathCurve>(std::move(points));
  return object.world()
      .tweens()
      .Value(object.instanceId(), 0.0f, 1.0f, duration,
             [target, curve, faceAlong](float t) {
               if (!target || curve->empty()) return;
               Transform& tr = target->transform();
               tr.setPosition(curve->Evaluate(t));
               if (!faceAlong) return;
               Vector3 flat = curve->Tangent(t);
               flat.y = 0.0f;
               // A nearly vertical stretch has no heading once y is dropped, and normalizing it
               // would divide by almost zero. A tangent of (0, 1, 0) therefore keeps the rotation
               // from the last write.
               if (glm::length(flat) > 1e-4f) tr.setForward(glm::normalize(flat));
             })
      .SetAlive([target] { return static_cast<bool>(target); });
}

}  // namespace engine
