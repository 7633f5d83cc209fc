#pragma once
// The visible part of a rewarded loot pile: it pops in each time it is shown.
#include "prelude.h"

class RVMapLootFeel : public Behaviour {
 public:
  static constexpr float kPopTime = 0.4f;

  void OnEnable() override;

 private:
  Transform* myTransform = nullptr;
};
