#pragma once
// A light the host shades with: directional (sun-like, along the object's forward axis), point
// (from the object's position out to `range`) or spot (a cone of `spotAngle` along forward).
#include "engine/core/Component.h"
#include "engine/math/Math.h"

namespace engine {

enum class LightType { Directional, Point, Spot };
enum class LightShadows { None, Hard, Soft };

class Light : public Component {
 public:
  LightType lightType = LightType::Directional;
  Color color = Color::White();
  float intensity = 1.0f;
  float range = 10.0f;
  float spotAngle = 30.0f;  // degrees, the whole cone
  LightShadows shadows = LightShadows::None;

  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace engine
