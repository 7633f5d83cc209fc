#pragma once
// The one place that plays the game's short sound effects: a strike on a resource node (higher as
// the node wears down), a deposit tick at a material taker (higher as the need shrinks), the
// sword swing, the failed strike, the hero being hurt, a bush brushed, the dungeon cue and the
// level-up sting. One switch silences them all; the player's choice is kept in the save.
#include <string>

#include "prelude.h"

namespace engine {
class AudioClip;
}

class AudioManager : public Behaviour {
 public:
  // Where the player's sound switch is kept (1 on, 0 off); without it the authored value holds.
  static constexpr const char* kSoundKey = "enableSound";

  static inline AudioManager* instance = nullptr;

  // When false, every cue is silent and creates nothing.
  bool enableSound = true;
  engine::AudioClip* pickaxeSound = nullptr;
  engine::AudioClip* swordSound = nullptr;
  engine::AudioClip* hurtSound = nullptr;
  engine::AudioClip* failSound = nullptr;
  engine::AudioClip* materialtakerSound = nullptr;
  engine::AudioClip* bushSound = nullptr;
  engine::AudioClip* dungeonSound = nullptr;
  engine::AudioClip* levelUpSound = nullptr;

  void Awake() override;
  void OnDestroy() override;

  // The node's health after the strike → pitch: 8 plays at 0.5, 1 at 1.2, along the same line
  // beyond both ends (13 reaches 0, which the platform does not play).
  static float FarmingPitch(float health);
  // The amount still needed → pitch: 1000 plays at 0.7, 0 at 1.3, along the same line beyond.
  static float MaterialTakerPitch(float stillNeeded);

  void PlayFarmingSound(float _pitch);
  void PlayMaterialTakerSound(float _pitch);
  void PlaySwordSound();
  void PlayFailSound();
  void PlayHurtSound();
  void PlayBushSound();
  void PlayDungeonSound();
  void PlayLevelUpSound();

  // The player's sound switch: applied at once and written to the save.
  void SetSoundEnabled(bool on);
  bool IsSoundEnabled() const { return enableSound; }

 private:
  void PlayOnce(engine::AudioClip* clip, float pitch);
};
