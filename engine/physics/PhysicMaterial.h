#pragma once
// How two touching surfaces rub and bounce. A data asset (assets/<folder>/<Name>.json of type
// "PhysicMaterial"), or written inline on a collider. When two colliders touch, each value is
// combined from both materials with the stronger of their two combine rules, ranked
// Average < Minimum < Multiply < Maximum.
#include "engine/reflect/Asset.h"

namespace engine {

enum class PhysicMaterialCombine { Average = 0, Minimum = 1, Multiply = 2, Maximum = 3 };

class PhysicMaterial : public Asset {
 public:
  // Bullet has one Coulomb friction per contact: the combined dynamic friction is used for
  // sliding and resting alike; staticFriction is kept for content and inspectors.
  float dynamicFriction = 0.6f;
  float staticFriction = 0.6f;
  float bounciness = 0.0f;  // 0 keeps nothing of the approach speed, 1 keeps all of it
  PhysicMaterialCombine frictionCombine = PhysicMaterialCombine::Average;
  PhysicMaterialCombine bounceCombine = PhysicMaterialCombine::Average;

  // Combines one value of two materials.
  static float Combine(float a, PhysicMaterialCombine ruleA, float b, PhysicMaterialCombine ruleB);
};

}  // namespace engine
