/*
 * Runs the hero's travels and death, keeps the respawn index in step with the save store, and
 * raises the static events other systems listen to. A travel passes through three steps:
 * StartTravel opens the transition and sets a timer, SpawnPlayerInNewLocation moves the hero and
 * announces the new mode, and PlayerReadyInNewLocation closes the transition and returns control.
 * PlayerDead uses the same path to bring the hero home. The store, the hero and the other managers
 * are checked before use, so a scene may lack them.
 */
#include "core/LevelManager.h"

#include "core/SaveManager.h"
#include "core/StateManager.h"
#include "enemies/BossLifebar.h"
#include "engine/content/ObjectCodecs.h"
#include "engine/reflect/Reflect.h"
#include "player/AttributeManager.h"
#include "player/MovementController.h"
#include "services/AdsManager.h"
#include "world/RelicManager.h"

namespace {

constexpr float kDeathToRespawnTravel = 0.7f;
constexpr float kRespawnTravelDelay = 1.0f;
constexpr float kRespawnToAdvert = 1.0f;

}  // namespace

void LevelManager::Awake() {
  instance = this;
  // The store facade lives on the hub's own object; a scene that does not name it still works.
  if (!saveManager) saveManager = GetComponent<SaveManager>();
  // Replaces the index set in the scene data; without a store that one stays.
  if (saveManager) playerSpawnIndex = saveManager->LoadInt(kSpawnPointKey);
}

void LevelManager::OnDestroy() {
  // A hub destroyed after another has taken over must not clear the newer one's pointer.
  if (instance == this) instance = nullptr;
}

// The scene's own reference wins over the global hero. The result may be null, so callers check
// it.
MovementController* LevelManager::Hero() const {
  if (playerMovementController) return playerMovementController.get();
  return MovementController::instance;
}

void LevelManager::StartTravel(float _locationChangeDelay, RenderingMode _renderingMode, Vector3 _spawnPos) {
  // Set when the travel starts, so it already describes the destination while the hero is still at
  // the old place.
  inDungeon = _renderingMode == RenderingMode::Dungeons;
  // A count rather than a flag, because travels can overlap: with two under way, the first arrival
  // leaves 1 and Travelling() stays true.
  ++travelsUnderWay_;
  if (StateManager::instance) StateManager::instance->StartTransition();

  Ref<LevelManager> self(this);
  world()
      .tweens()
      .Timer(_locationChangeDelay, [self, _renderingMode, _spawnPos] {
        // The timer can outlast the hub, so the callback goes through a Ref and checks it instead
        // of using a bare this.
        if (self) self->SpawnPlayerInNewLocation(_renderingMode, _spawnPos);
      })
      .SetAlive([self] { return static_cast<bool>(self); });

  if (MovementController* hero = Hero()) hero->SetTargetToGo(false, Vector3(0.0f));
}

void LevelManager::SpawnPlayerInNewLocation(RenderingMode _renderingMode, Vector3 _spawnPos) {
  // The hero is moved before the event is raised, so travel's listeners find him at the
  // destination.
  if (MovementController* hero = Hero()) hero->TeleportToDestination(_spawnPos, _renderingMode == RenderingMode::Dungeons);
  travel.Invoke(_renderingMode);
  // Every travel schedules its own arrival: a second travel during a first does not cancel it.
  Invoke("PlayerReadyInNewLocation", kArrivalSettleTime);
}

void LevelManager::PlayerReadyInNewLocation() {
  if (travelsUnderWay_ > 0) --travelsUnderWay_;
  if (StateManager::instance) StateManager::instance->EndTransition();
  if (MovementController* hero = Hero()) hero->EnableController();
}

void LevelManager::EnablePlayerControl() {
  if (MovementController* hero = Hero()) hero->EnableController();
}

void LevelManager::SetPlayerTargetToGo(bool _on, Vector3 _pos) {
  if (MovementController* hero = Hero()) hero->SetTargetToGo(_on, _pos);
}

// Timeline from the fatal hit: the travel starts at 0.7 s, the teleport and the advert both fall
// due at about 1.7 s, and control returns at about 2.3 s, after the arrival's 0.6 s settle time.
Routine LevelManager::PlayerDead() {
  // The routine may run on the hero's health; it only touches the hub while the hub is alive.
  Ref<LevelManager> self(this);
  playerDied.Invoke();
  co_await Wait(kDeathToRespawnTravel);
  if (!self) co_return;

  // Looked up only after the wait, since a pointer taken earlier could have gone stale by now.
  MovementController* hero = Hero();
  const Vector3 home = hero ? hero->startSpawnPos : SpawnPoint();
  StartTravel(kRespawnTravelDelay, RenderingMode::Outside, home);
  if (hero) hero->Dead();
  co_await Wait(kRespawnToAdvert);

  // Nothing after the second wait touches the hub, so self needs no further check here.
  if (AdsManager::instance) AdsManager::instance->ShowInterstitial();
}

void LevelManager::DiscoverLand(int _id) { unlockLand.Invoke(_id); }

void LevelManager::DiscoverAllLands() {
  // Raises unlockLand once for each id from 0 to 18.
  for (int i = 0; i < kLandCount; ++i) DiscoverLand(i);
}

void LevelManager::StartBossFight(int _bossId) { bossFight.Invoke(_bossId); }

void LevelManager::UnlockedNewSpawn() {}

Vector3 LevelManager::SpawnPoint() const {
  if (playerSpawnIndex >= 0 && playerSpawnIndex < static_cast<int>(spawnPoints.size()))
    return spawnPoints[static_cast<size_t>(playerSpawnIndex)];
  // A stored index the scene no longer has: fall back to the first point rather than leave
  // the hero nowhere.
  Log::Warning("LevelManager: no spawn point " + std::to_string(playerSpawnIndex) + " (the scene has " +
               std::to_string(spawnPoints.size()) + ")");
  // With no spawn points at all the result is the world origin.
  return spawnPoints.empty() ? Vector3(0.0f) : spawnPoints.front();
}

void LevelManager::SetNextSpawn(int _i) {
  // An index the scene does not have would be saved and then break every later start.
  if (_i < 0 || _i >= static_cast<int>(spawnPoints.size())) {
    Log::Warning("LevelManager: SetNextSpawn(" + std::to_string(_i) + ") ignored, the scene has " +
                 std::to_string(spawnPoints.size()) + " spawn points");
    return;
  }
  playerSpawnIndex = _i;
  if (saveManager) saveManager->SaveInt(kSpawnPointKey, playerSpawnIndex);
  // PlayerDead sends the hero to his own startSpawnPos, so without this line the next death would
  // still lead to the old point.
  if (MovementController* hero = Hero()) hero->startSpawnPos = spawnPoints[static_cast<size_t>(_i)];
}

void LevelManager::ResetProgress() {
  // Only the store is emptied; the spawn index and other values already in memory stay until a
  // restart, hence the message.
  if (saveManager) saveManager->ClearData();
  Log::Error("CLOSE AND RE-OPEN THE GAME!");
}

void LevelManager::ToggleCheatTools() { cheatTools = !cheatTools; }

// These statics belong to the class and outlive any single hub, so handlers from an earlier run
// would otherwise remain registered.
ENGINE_STATIC_RESET(LevelManager) {
  LevelManager::instance = nullptr;
  LevelManager::playerDied.Clear();
  LevelManager::unlockLand.Clear();
  LevelManager::travel.Clear();
  LevelManager::bossFight.Clear();
}

// Null both when there is no hub and when the hub has no store, so callers must check the result.
SaveManager* LevelManager::Store() {
  return instance && instance->saveManager ? instance->saveManager.get() : nullptr;
}

REFLECT_TYPE(LevelManager, Behaviour) {
  t.field("saveManager", &LevelManager::saveManager);
  t.field("attributeManager", &LevelManager::attributeManager);
  t.field("playerMovementController", &LevelManager::playerMovementController);
  t.field("bossLifebar", &LevelManager::bossLifebar);
  t.field("relicManager", &LevelManager::relicManager);
  t.field("spawnPoints", &LevelManager::spawnPoints);
  t.field("inDungeon", &LevelManager::inDungeon);
  t.field("cheatTools", &LevelManager::cheatTools);
  t.field("playerSpawnIndex", &LevelManager::playerSpawnIndex);
  t.method("EnablePlayerControl", &LevelManager::EnablePlayerControl);
  t.method("DiscoverLand", &LevelManager::DiscoverLand);
  t.method("DiscoverAllLands", &LevelManager::DiscoverAllLands, engine::kConsoleFunction);
  t.method("StartBossFight", &LevelManager::StartBossFight);
  t.method("UnlockedNewSpawn", &LevelManager::UnlockedNewSpawn);
  t.method("SetNextSpawn", &LevelManager::SetNextSpawn);
  t.method("ResetProgress", &LevelManager::ResetProgress, engine::kConsoleFunction);
  t.method("ToggleCheatTools", &LevelManager::ToggleCheatTools, engine::kConsoleFunction);
  // SpawnPlayerInNewLocation schedules this method by its name as a string, so the two must match.
  t.method("PlayerReadyInNewLocation", &LevelManager::PlayerReadyInNewLocation);
  t.staticField("instance", &LevelManager::instance);
}
