#pragma once
// A small world-space health bar (the hero's and every enemy's). Its fill slides between an
// empty and a full local x; the bar keeps a fixed orientation whatever its parent does, and
// grows in when shown and shrinks away when hidden.
#include "prelude.h"

class Lifebar : public Behaviour {
 public:
  static constexpr float kShowTime = 0.2f;
  static constexpr float kFillSmoothTime = 0.1f;

  Ref<Transform> fill;
  float fullPos = -2.14f;
  float emptyPos = -6.47f;
  float value = 0.0f;
  Vector3 refVel{0.0f};
  bool activated = false;

  void Start() override;
  void Update() override;

  // The fill's target: `_value` of `_max` mapped onto [emptyPos, fullPos], not clamped.
  void SetHP(float _value, float _max);
  void Show(bool _on);
  void Activate(bool _on);

 private:
  // The transform's version right after the bar was last turned upright: until anything above
  // it moves, it still is.
  uint64_t uprightVersion_ = 0;
};
