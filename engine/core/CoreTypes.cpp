// Declarations of the core types for data and inspectors.
#include "engine/core/SceneObject.h"
#include "engine/reflect/Reflect.h"

namespace engine {

REFLECT_TYPE(Object, void) {}
REFLECT_TYPE(SceneObject, Object) {}
// Scene data switches components on and off from events (a felled tree's collider, say).
REFLECT_TYPE(Component, Object) { t.method("SetEnabled", &Component::setEnabled); }
REFLECT_TYPE(Transform, Component) {
  t.property<const Vector3&>("localPosition", &Transform::localPosition, &Transform::setLocalPosition);
  t.property<const Quaternion&>("localRotation", &Transform::localRotation, &Transform::setLocalRotation);
  t.property<const Vector3&>("localScale", &Transform::localScale, &Transform::setLocalScale);
}

}  // namespace engine
