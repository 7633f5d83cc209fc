#pragma once
// A border between biomes: the hero walking in fades the fog towards this side's biome.
#include "core/Biome.h"
#include "prelude.h"

class FogManager;

class BiomeChanger : public Behaviour {
 public:
  Biome biome = Biome::Forest;
  Ref<FogManager> fogManager;

  void OnTriggerEnter(engine::Collider& other) override;
};
