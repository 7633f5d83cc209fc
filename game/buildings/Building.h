#pragma once
// A structure in a land. It can start locked (inactive, its model at zero scale) until an
// unlocker such as the campfire brings it in, and it can be marked completed in the store under
// "Building " + id + " completed". Stations, entrances and idle generators build on it.
#include <string>

#include "prelude.h"

namespace engine {
class Collider;
class FeedbackPlayer;
}  // namespace engine

class Building : public Behaviour {
 public:
  std::string id;
  // Present from the start.
  bool unlocked = false;
  // Restored at start; set by Completed.
  bool completed = false;
  // The appearance played on the first unlock.
  Ref<engine::FeedbackPlayer> feedbacks;
  // The visible model; may be empty.
  Ref<Transform> buildingMesh;

  void Start() override;
  void OnTriggerEnter(engine::Collider& other) override;
  void OnTriggerExit(engine::Collider& other) override;

  virtual void PlayerEntersInRange() {}
  virtual void PlayerExitsRange() {}
  virtual void Unlock(bool _firstTime);
  // Bound in the scene data to the building's taker event.
  virtual void AllMaterialsCollected() {}

  const std::string& ID() const { return id; }
  // Marks the building completed and saves it.
  void Completed();

  std::string CompletedKey() const { return "Building " + id + " completed"; }

 protected:
  // The at-start step of every building: completion from the store, and hiding when locked.
  void BuildingStart();
};
