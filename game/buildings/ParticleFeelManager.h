#pragma once
// The material fly-in effects: pooled pieces that jump from a spot to the hero (or back). So far
// only the requests of the resource nodes and the tool upgrades; the pool and the flight are
// still to come.
#include <string>

#include "prelude.h"

class GameMaterial;

namespace engine {
class Mesh;
}

class ParticleFeelManager : public Behaviour {
 public:
  static inline ParticleFeelManager* instance = nullptr;

  void Awake() override;
  void OnDestroy() override;

  // One piece of `material` flying from `startPos` to the hero.
  void ToPlayer(Vector3 startPos, GameMaterial* material);
  // One piece of `material` flying from the hero to `targetPos` (a deposit at a station).
  void FromPlayer(Vector3 targetPos, GameMaterial* material);
  // A prize showing `mesh` that rises with the label `text` (and its shine, with
  // `_playParticles`) and then flies to the hero.
  void ToPlayerPrize(Vector3 startPos, engine::Mesh* mesh, const std::string& text, bool _playParticles);
};
