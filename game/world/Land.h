#pragma once
// One island of the world. An undiscovered land waits far below with its bridge collapsed; the
// unlock-land event with its id raises it with its authored effect, builds its bridge and stores
// the discovery, so that at the next start the land and its bridge are simply there.
#include <string>

#include "prelude.h"

namespace engine {
class FeedbackPlayer;
}  // namespace engine
class Bridge;

// Terrain colour and size variants; they describe the piece for authoring only.
enum class TerrainType {
  Green = 0,
  Orange = 1,
  Purple = 2,
  GreenFern = 3,
  GreenMoss = 4,
  Yellow = 5,
  YellowOcher = 6,
  BlueCornflower = 7,
  BlueLight = 8,
  Pink = 9
};
enum class TerrainSize { VerySmall = 0, Small = 1, Medium = 2, Big = 3, Giant = 4 };

class Land : public Behaviour {
 public:
  static constexpr int kNotThisLand = -1000;
  static constexpr float kHiddenDepth = -100.0f;
  static constexpr float kRiseStartDepth = -25.0f;

  int landID = 0;
  std::string landName;
  bool alreadyDiscovered = false;
  bool newSpawnPoint = false;
  TerrainType type = TerrainType::Green;
  TerrainSize size = TerrainSize::Medium;
  Ref<Bridge> bridge;
  Ref<engine::FeedbackPlayer> feedback;
  Ref<engine::FeedbackPlayer> bridgeFeedback;
  Ref<Transform> pivot;

  // "Land " + id.
  std::string Key() const { return "Land " + std::to_string(landID); }

  // Restores the land from the store; the scene loader calls it on every land once the world is in.
  virtual void Init();
  // Asks the level manager to discover this land (scene event lists call it).
  void Discover();
  // The unlock-land event's handler: landID when this call discovered the land, else -1000.
  virtual int CheckDiscovered(int id);

  void OnEnable() override;
  void OnDisable() override;

 protected:
  virtual void Discovered() {}
  // Whether the store says the land was discovered (a stored 0 does not count).
  bool StoredDiscovered() const;
  void Subscribe();
  void Unsubscribe();

 private:
  int handle_ = 0;
};
