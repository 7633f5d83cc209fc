/*
 * Lets the hero through an entrance when he comes in range, provided unlockedEntrance is set. That
 * flag comes from the scene, from the store at Start, or from the dungeon lock and unlock methods.
 * Passing through prepares the magic for the interior, starts the delayed travel, resets health,
 * raises onEnter and may schedule an advert.
 */
#include "buildings/Entrance.h"

#include "core/LevelManager.h"
#include "core/SaveManager.h"
#include "engine/content/ObjectCodecs.h"
#include "engine/fx/FeedbackPlayer.h"
#include "engine/reflect/Reflect.h"
#include "player/LifeManager.h"
#include "player/MagicManager.h"
#include "services/AdsManager.h"
#include "services/SDKManager.h"

void Entrance::Start() {
  BuildingStart();
  // The hero's movement recognises entrances by the tag.
  sceneObject().setTag("Entrance");
  // An entrance authored open never consults the store. Otherwise the stored value must be exactly
  // 1, and without a store the entrance stays locked.
  if (!unlockedEntrance) {
    SaveManager* store = LevelManager::instance ? LevelManager::instance->saveManager.get() : nullptr;
    unlockedEntrance = store && store->LoadInt(entranceName) == 1;
  }
}

bool Entrance::GetEntranceUnlocked() {
  Log::Info(std::string("UNLOCKED ENTRANCE ES ") + (unlockedEntrance ? "True" : "False"));
  return unlockedEntrance;
}

void Entrance::PlayerEntersInRange() {
  if (!unlockedEntrance) return;
  // The bubble shield and the spinning sword work only in dungeons.
  if (MagicManager* magic = MagicManager::Instance()) magic->Entering(interiorRenderingMode);
  if (feedbacks) feedbacks->PlayFeedbacks();
  // Without a destination the hero arrives at the entrance's own position.
  const Vector3 arrival = destination ? destination->position() : transform().position();
  if (LevelManager::instance) LevelManager::instance->StartTravel(kTravelDelay, interiorRenderingMode, arrival);
  if (LifeManager* life = LifeManager::Instance()) life->ResetHP();
  onEnter.Invoke();
  if (SDKManager::instance) SDKManager::instance->CustomEvent("Player entered: " + entranceName);
  // The string matches the method name registered below.
  if (showInterstitial) Invoke("ShowAdvert", kAdvertDelay);
}

void Entrance::ShowAdvert() {
  if (AdsManager::instance) AdsManager::instance->ShowInterstitial();
}

// A first unlock plays the effect; a later one skips it and puts the mesh straight at full scale.
// This sets the inherited unlocked flag, which is separate from the unlockedEntrance that
// PlayerEntersInRange checks.
void DungeonEntrance::Unlock(bool _firstTime) {
  sceneObject().SetActive(true);
  if (_firstTime) {
    if (unlockFeel) unlockFeel->PlayFeedbacks();
  } else if (buildingMesh) {
    buildingMesh->setLocalScale(Vector3(1.0f));
  }
  unlocked = true;
}

// The protected flag is authored in the scene data.
struct EntranceReflection {
  // The pointer to the protected member can be formed here because Entrance befriends this struct.
  static constexpr auto kUnlocked = &Entrance::unlockedEntrance;
};

REFLECT_TYPE(Entrance, Building) {
  t.field("showInterstitial", &Entrance::showInterstitial);
  t.field("unlockedEntrance", EntranceReflection::kUnlocked);
  t.field("entranceName", &Entrance::entranceName);
  t.field("interiorRenderingMode", &Entrance::interiorRenderingMode);
  t.field("destination", &Entrance::destination);
  t.field("entrancePointAnimation", &Entrance::entrancePointAnimation);
  t.field("onEnter", &Entrance::onEnter);
  t.method("ShowAdvert", &Entrance::ShowAdvert);
}

REFLECT_TYPE(DungeonEntrance, Entrance) {
  t.field("unlockFeel", &DungeonEntrance::unlockFeel);
  t.method("LockEntrance", &DungeonEntrance::LockEntrance);
  t.method("UnlockEntrance", &DungeonEntrance::UnlockEntrance);
}

REFLECT_TYPE(SanctuaryEntrance, Entrance) {}
