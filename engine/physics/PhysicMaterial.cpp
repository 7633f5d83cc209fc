/*
 * Exposes the friction and bounce fields to reflection by name and blends one value from two
 * touching materials.
 */
#include "engine/physics/PhysicMaterial.h"

#include <algorithm>

#include "engine/reflect/Reflect.h"

namespace engine {

REFLECT_ENUM(PhysicMaterialCombine, {"Average", 0}, {"Minimum", 1}, {"Multiply", 2}, {"Maximum", 3});

REFLECT_TYPE(PhysicMaterial, Asset) {
  t.field("dynamicFriction", &PhysicMaterial::dynamicFriction);
  t.field("staticFriction", &PhysicMaterial::staticFriction);
  t.field("bounciness", &PhysicMaterial::bounciness);
  t.field("frictionCombine", &PhysicMaterial::frictionCombine);
  t.field("bounceCombine", &PhysicMaterial::bounceCombine);
}

float PhysicMaterial::Combine(float a, PhysicMaterialCombine ruleA, float b, PhysicMaterialCombine ruleB) {
  // The enumerators' numeric order is the ranking, so std::max picks the stronger rule: 0.6 with
  // Average against 0.2 with Multiply gives 0.12.
  switch (std::max(ruleA, ruleB)) {
    case PhysicMaterialCombine::Average: return (a + b) * 0.5f;
    case PhysicMaterialCombine::Minimum: return std::min(a, b);
    case PhysicMaterialCombine::Multiply: return a * b;
    case PhysicMaterialCombine::Maximum: return std::max(a, b);
  }
  // Reached only when the stronger rule holds a number outside the four enumerators.
  return (a + b) * 0.5f;
}

}  // namespace engine
