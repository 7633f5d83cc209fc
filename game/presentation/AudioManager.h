#pragma once
// The one place that plays the game's short sound effects. So far only the cues of a strike on a
// resource node (higher as the node wears down), of a failed strike and of a sword swing; the
// other cues join it later.
#include "prelude.h"

namespace engine {
class AudioClip;
}

class AudioManager : public Behaviour {
 public:
  static inline AudioManager* instance = nullptr;

  // When false, every cue is silent.
  bool enableSound = true;
  engine::AudioClip* pickaxeSound = nullptr;
  engine::AudioClip* failSound = nullptr;
  engine::AudioClip* swordSound = nullptr;
  engine::AudioClip* materialtakerSound = nullptr;

  void Awake() override;
  void OnDestroy() override;

  // A strike on a resource node; `_pitch` is the node's health after the strike: 8 plays at 0.5,
  // 1 at 1.2, along the same line beyond both ends.
  void PlayFarmingSound(float _pitch);
  // A strike that the tool's level does not allow.
  void PlayFailSound();
  // A sword swing that lands.
  void PlaySwordSound();
  // A deposit tick at a material taker; `_pitch` is the amount still needed: 1000 plays at 0.7,
  // 0 at 1.3, along the same line beyond both ends.
  void PlayMaterialTakerSound(float _pitch);

 private:
  void PlayOnce(engine::AudioClip* clip, float pitch);
};
