#pragma once
// A chest in a land, opened by touching it. The first opening ever (per save) gives its spell,
// or else its relic; every later one a random amount of its ordinary material. The opened
// state is stored under the chest's id. A chest can wait hidden until an event reveals it, and
// an event can close its lid so that it opens once more.
#include <string>

#include "prelude.h"

namespace engine {
class FeedbackPlayer;
class ParticleSystem;
struct Collision;
}  // namespace engine

class GameMaterial;
class Magic;
class Relic;
class RwrdTxtScript;

class Chest : public Behaviour {
 public:
  static constexpr const char* kKeyPrefix = "Chest ";
  static constexpr float kPrizeDelay = 0.7f;
  static constexpr float kTextDelay = 0.5f;
  static constexpr float kOpenLidAngle = -132.0f;
  static constexpr const char* kOpenedEvent = "Player opened chest";

  // False: hidden at start until SpawnChest.
  bool unlocked = true;
  Relic* relicPrize = nullptr;
  // Taken before the relic when both are set.
  Magic* magicPrize = nullptr;
  GameMaterial* genericPrize = nullptr;
  int firstPrizeAmount = 1;
  // Lower and upper bound (exclusive) of later openings' amount, each truncated.
  Vector2 genericPrizeRange{1.0f, 2.0f};
  Ref<engine::ParticleSystem> glowVFX;
  Ref<engine::ParticleSystem> highlightVFX;
  // True: a chest opened in an earlier run starts closed and opens again for material.
  bool radiantPrize = true;
  Ref<RwrdTxtScript> rwrdTxt;
  Ref<engine::FeedbackPlayer> feedbackRelic;
  Ref<engine::FeedbackPlayer> feedbackMaterial;
  Ref<engine::FeedbackPlayer> spawnFeel;
  bool currentlyOpen = false;
  std::string chestId;
  Ref<Transform> chestTop;
  int openedAtLeastOnce = 0;
  int actualPrizeAmount = 0;

  void Start() override;
  void OnCollisionEnter(const engine::Collision& collision) override;

  // Closes the lid so the next touch opens the chest again.
  void ResetChest();
  // Shows a hidden chest.
  void SpawnChest();

 private:
  std::string Key() const { return kKeyPrefix + chestId; }
  int LoadOpened() const;
  void OpenChest();
  void AsignPrizeAmount();
  Routine GivePrize();
  void FlyPrizeIn();
  void UpdateSettings();
};
