/*
 * Restores or plays the discovery of one land. Init brings the bridge and pivot in line with the
 * save. While the land is enabled, CheckDiscovered receives the ids sent through the shared
 * unlockLand event and acts on its own alone: it starts the feedbacks and the bridge, then saves
 * the result.
 */
#include "world/Land.h"

#include "core/LevelManager.h"
#include "core/SaveManager.h"
#include "engine/content/ObjectCodecs.h"
#include "engine/fx/FeedbackPlayer.h"
#include "engine/reflect/Reflect.h"
#include "services/SDKManager.h"
#include "world/Bridge.h"

bool Land::StoredDiscovered() const {
  SaveManager* store = LevelManager::Store();
  return store && store->CheckIfKeyExist(Key()) && store->LoadInt(Key()) != 0;
}

void Land::Init() {
  // A land already marked as discovered, by its data or an earlier call, keeps its placement and
  // bridge as they are.
  if (alreadyDiscovered) return;
  const bool discovered = StoredDiscovered();
  alreadyDiscovered = discovered;
  if (bridge) bridge->SetPartsActive(discovered);
  if (!discovered && pivot) pivot->setLocalPosition(Vector3(0.0f, kHiddenDepth, 0.0f));
}

void Land::Discover() {
  if (LevelManager::instance)
    LevelManager::instance->DiscoverLand(landID);
  else
    LevelManager::unlockLand.Invoke(landID);
}

int Land::CheckDiscovered(int id) {
  // Also refuses a land that is already open, so a repeated event neither replays the rise nor
  // reports it again.
  if (alreadyDiscovered || id != landID) return kNotThisLand;
  if (sceneObject().name().find("Dynamic") == std::string::npos && SDKManager::instance)
    SDKManager::instance->CustomEvent("Unlocked new land: " + landName);
  if (pivot) {
    // The pivot is shrunk and lowered before the feedbacks start, so they begin from this pose.
    pivot->setLocalScale(Vector3(0.0f));
    pivot->setLocalPosition(Vector3(0.0f, kRiseStartDepth, 0.0f));
  }
  if (bridgeFeedback) bridgeFeedback->PlayFeedbacks();
  if (bridge) bridge->UnlockParts();
  if (feedback) feedback->PlayFeedbacks();
  if (SaveManager* store = LevelManager::Store()) store->SaveInt(Key(), 1);
  if (newSpawnPoint && LevelManager::instance) LevelManager::instance->UnlockedNewSpawn();
  Discovered();
  // Set after Discovered, which therefore still runs with the land marked as undiscovered.
  alreadyDiscovered = true;
  return landID;
}

void Land::Subscribe() {
  // Zero means not subscribed; the check keeps a second call from adding another handler and
  // losing the first handle.
  if (handle_ != 0) return;
  handle_ = LevelManager::unlockLand.Add([this](int id) { CheckDiscovered(id); });
}

void Land::Unsubscribe() {
  LevelManager::unlockLand.Remove(handle_);
  handle_ = 0;
}

void Land::OnEnable() { Subscribe(); }
void Land::OnDisable() { Unsubscribe(); }

REFLECT_ENUM(TerrainType, {"Green", 0}, {"Orange", 1}, {"Purple", 2}, {"GreenFern", 3}, {"GreenMoss", 4},
             {"Yellow", 5}, {"YellowOcher", 6}, {"BlueCornflower", 7}, {"BlueLight", 8}, {"Pink", 9});
REFLECT_ENUM(TerrainSize, {"VerySmall", 0}, {"Small", 1}, {"Medium", 2}, {"Big", 3}, {"Giant", 4});

REFLECT_TYPE(Land, Behaviour) {
  t.field("landID", &Land::landID);
  t.field("landName", &Land::landName);
  t.field("alreadyDiscovered", &Land::alreadyDiscovered);
  t.field("newSpawnPoint", &Land::newSpawnPoint);
  t.field("type", &Land::type);
  t.field("size", &Land::size);
  t.field("bridge", &Land::bridge);
  t.field("feedback", &Land::feedback);
  t.field("bridgeFeedback", &Land::bridgeFeedback);
  t.field("pivot", &Land::pivot);
  t.method("Init", &Land::Init);
  t.method("Discover", &Land::Discover);
  t.method("CheckDiscovered", &Land::CheckDiscovered);
}
