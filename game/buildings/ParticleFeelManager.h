#pragma once
// The material fly-in effects: whenever material moves between the world and the hero, a small
// piece of it flies (out of a node to the hero, out of the hero into a station, a prize rising
// and then flying to the hero). Every piece comes from one pool made at start; a request when
// every piece is in flight is dropped, so the effects never create or destroy anything in play.
#include <string>
#include <vector>

#include "prelude.h"

class GameMaterial;
class Magic;
class MaterialParticle;
class Relic;

namespace engine {
class Mesh;
}

class ParticleFeelManager : public Behaviour {
 public:
  static inline ParticleFeelManager* instance = nullptr;

  // One flying piece (carries a MaterialParticle); copied jumpParticleCount times at start.
  Ref<SceneObject> jumpParticleTemplate;
  int jumpParticleCount = 0;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  // One piece of `material` flying from `startPos` to the hero, following him.
  void ToPlayer(Vector3 startPos, GameMaterial* material);
  // One piece of `material` flying from the hero to `targetPos` (a deposit at a station).
  void FromPlayer(Vector3 targetPos, GameMaterial* material);
  // A prize piece of `material` that rises, spins and flies to the hero, without a label.
  void ToPlayerPrize(Vector3 startPos, GameMaterial* material);
  // A won spell: its mesh, labelled with its name.
  void ToPlayerPrize(Vector3 startPos, Magic* prize, bool _playParticles);
  // A won relic: its mesh, labelled with the attribute it raises.
  void ToPlayerPrize(Vector3 startPos, Relic* prize, bool _playParticles);
  // A prize showing `mesh` that rises with the label "+ text" (and its shine, with
  // `_playParticles`) and then flies to the hero.
  void ToPlayerPrize(Vector3 startPos, engine::Mesh* mesh, const std::string& text, bool _playParticles);

  const std::vector<Ref<MaterialParticle>>& pool() const { return jumpParticles; }

 private:
  // The first piece not in flight, in pool order; null when all are busy.
  MaterialParticle* FreePiece() const;
  Transform* Player() const;

  std::vector<Ref<MaterialParticle>> jumpParticles;
  Ref<Transform> playerTransform;
};
