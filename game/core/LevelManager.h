#pragma once
// The world hub: the one object through which everything reaches the save store, the hero's
// attributes, the hero, the boss bar and the relic manager. It keeps the respawn points and the
// current one, moves the hero between outdoors, dungeons and sanctuaries behind a screen
// transition, runs the death sequence, and owns the static events that tie the world together.
#include <vector>

#include "core/RenderingMode.h"
#include "prelude.h"

class SaveManager;
class AttributeManager;
class MovementController;
class BossLifebar;
class RelicManager;

class LevelManager : public Behaviour {
 public:
  using PlayerDied = Event<>;
  using UnlockLand = Event<int>;
  using Travel = Event<RenderingMode>;
  using BossFight = Event<int>;

  static inline LevelManager* instance = nullptr;

  // The hero has died (challenges reset themselves).
  static inline PlayerDied playerDied;
  // A land is to be discovered (every land checks the id).
  static inline UnlockLand unlockLand;
  // The hero has arrived in a new location of that mode (lighting, fog and biome follow).
  static inline Travel travel;
  // A boss fight is to start.
  static inline BossFight bossFight;

  static constexpr const char* kSpawnPointKey = "Player Spawn Point";
  static constexpr int kLandCount = 19;
  // Between the arrival and giving the hero control back, while the transition opens.
  static constexpr float kArrivalSettleTime = 0.6f;

  Ref<SaveManager> saveManager;
  // The save store the hub holds, or none before the hub exists (every saving class asks here).
  static SaveManager* Store();
  Ref<AttributeManager> attributeManager;
  Ref<MovementController> playerMovementController;
  Ref<BossLifebar> bossLifebar;
  Ref<RelicManager> relicManager;
  std::vector<Vector3> spawnPoints;

  bool inDungeon = false;
  bool cheatTools = false;
  int playerSpawnIndex = 0;

  void Awake() override;
  void OnDestroy() override;

  void StartTravel(float _locationChangeDelay, RenderingMode _renderingMode, Vector3 _spawnPos);
  void EnablePlayerControl();
  void SetPlayerTargetToGo(bool _on, Vector3 _pos);
  // The death sequence; the hero's health starts it at the fatal hit.
  Routine PlayerDead();
  void DiscoverLand(int _id);
  void DiscoverAllLands();
  void StartBossFight(int _bossId);
  void UnlockedNewSpawn();
  Vector3 SpawnPoint() const;
  void SetNextSpawn(int _i);
  void ResetProgress();
  void ToggleCheatTools();

  void SpawnPlayerInNewLocation(RenderingMode _renderingMode, Vector3 _spawnPos);
  void PlayerReadyInNewLocation();
  // From a travel's start until the hero has control again at its arrival.
  bool Travelling() const { return travelsUnderWay_ > 0; }

 private:
  MovementController* Hero() const;

  int travelsUnderWay_ = 0;
};
