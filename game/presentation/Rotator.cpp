#include "presentation/Rotator.h"

#include "engine/reflect/Reflect.h"

Vector3 Rotator::AxisOf(RotationDir direction) {
  switch (direction) {
    case RotationDir::x:
      return Vector3(1, 0, 0);
    case RotationDir::z:
      return Vector3(0, 0, 1);
    case RotationDir::y:
    default:
      return Vector3(0, 1, 0);
  }
}

void Rotator::Start() {
  const Vector3 axis = AxisOf(rotationDirection);
  const float lap = inverse ? 360.0f : -360.0f;
  const Ref<Rotator> self(this);
  // Each update turns by the angle gained since the last one, on top of whatever the transform
  // holds then, so the spin composes with anything else moving the object. When a lap restarts
  // the difference jumps by a whole turn, which is the same orientation, so no wrap handling is
  // needed and the angle never grows without bound.
  float last = 0.0f;
  world()
      .tweens()
      .Value(sceneObject().instanceId(), 0.0f, lap, rotationTimeSeconds,
             [self, axis, last](float angle) mutable {
               Transform& t = self->transform();
               const Quaternion turn = glm::angleAxis((angle - last) * engine::math::kDeg2Rad, axis);
               t.setLocalRotation(glm::normalize(t.localRotation() * turn));
               last = angle;
             })
      .SetEase(Ease::Linear)
      .SetLoops(-1)
      .SetAlive([self] { return static_cast<bool>(self); });
}

REFLECT_ENUM(Rotator::RotationDir, {"x", 0}, {"y", 1}, {"z", 2});

REFLECT_TYPE(Rotator, engine::Behaviour) {
  t.field("rotationTimeSeconds", &Rotator::rotationTimeSeconds);
  t.field("inverse", &Rotator::inverse);
  t.field("rotationDirection", &Rotator::rotationDirection);
}
