#pragma once
// On the camera: asks it for a depth texture (the water and fog shaders read it) and holds the
// fog plane at the height it had at start while the camera carries it around.
#include "prelude.h"

class FixMobileDepth : public Behaviour {
 public:
  Ref<Transform> fog;
  float yPos = 0.0f;

  void Awake() override;
  void Update() override;
};
