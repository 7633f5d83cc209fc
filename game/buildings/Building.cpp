/*
 * Handles a building's locked and completed states and reports the player entering or leaving its
 * trigger. BuildingStart reads completion from the store and hides a locked building; Unlock shows
 * it again, and Completed writes the key that the next start looks for.
 */
#include "buildings/Building.h"

#include "core/LevelManager.h"
#include "core/SaveManager.h"
#include "engine/content/ObjectCodecs.h"
#include "engine/fx/FeedbackPlayer.h"
#include "engine/physics/Collider.h"
#include "engine/reflect/Reflect.h"

void Building::Start() { BuildingStart(); }

void Building::BuildingStart() {
  // Only the key's presence counts, not the value stored under it.
  if (SaveManager* store = LevelManager::Store()) completed = store->CheckIfKeyExist(CompletedKey());
  // Unlock may have run before Start; the flag it set keeps the building from being hidden again.
  if (unlocked) return;
  sceneObject().SetActive(false);
  if (buildingMesh) buildingMesh->setLocalScale(Vector3(0.0f));
}

void Building::OnTriggerEnter(engine::Collider& other) {
  if (other.sceneObject().CompareTag("Player")) PlayerEntersInRange();
}

void Building::OnTriggerExit(engine::Collider& other) {
  if (other.sceneObject().CompareTag("Player")) PlayerExitsRange();
}

void Building::Unlock(bool _firstTime) {
  sceneObject().SetActive(true);
  // A first unlock leaves the model's scale to the feedbacks; a restored one sets full size at
  // once.
  if (_firstTime) {
    if (feedbacks) feedbacks->PlayFeedbacks();
  } else if (buildingMesh) {
    buildingMesh->setLocalScale(Vector3(1.0f));
  }
  unlocked = true;
}

void Building::Completed() {
  completed = true;
  if (SaveManager* store = LevelManager::Store()) store->SaveInt(CompletedKey(), 1);
}

REFLECT_TYPE(Building, Behaviour) {
  t.field("id", &Building::id);
  t.field("unlocked", &Building::unlocked);
  t.field("feedbacks", &Building::feedbacks);
  t.field("buildingMesh", &Building::buildingMesh);
  t.method("Unlock", &Building::Unlock);
  t.method("AllMaterialsCollected", &Building::AllMaterialsCollected);
  t.method("Completed", &Building::Completed);
  t.method("PlayerEntersInRange", &Building::PlayerEntersInRange);
  t.method("PlayerExitsRange", &Building::PlayerExitsRange);
}
