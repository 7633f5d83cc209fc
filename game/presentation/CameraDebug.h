#pragma once
// Camera tuning values a developer edits live from the overlay's actions window. The component
// only holds them; the follow camera of the host reads them.
#include "prelude.h"

class CameraDebug : public Behaviour {
 public:
  bool czameraPerspectiveProjection = true;
  float czameraDistance = 23.0f;
  float czameraAngle = 43.7f;
  float czameraOffsetX = 0.5f;
  float cameraOffsetY = 0.5f;
};
