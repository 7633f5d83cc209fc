#pragma once
// An area around a spawn point: the hero walking in makes it his next start and respawn point.
#include "prelude.h"

class SpawnDetector : public Behaviour {
 public:
  int biome = 0;  // the spawn point's index

  void OnTriggerEnter(engine::Collider& other) override;
};
