#pragma once
// Marks anything the hero can work on: what he does when it is the first thing in front of him
// (cut a tree, mine a rock, attack an enemy), and the two events the hand's strikes raise on it.
// A resource node also names its draw effect (whether a strike takes and what it yields) and its
// health, which the hand tells the tool's level before each strike.
#include "player/InteractionManager.h"
#include "prelude.h"

namespace engine {
class FeedbackPlayer;
}

class ItemDrawFeel;
class FarmableMaterial;

class InteractableObject : public Behaviour {
 public:
  // The camera sequence that shows the pickaxe forge plays at most this often.
  static constexpr float kPickaxeForgeCooldown = 15.0f;

  InteractionManager::InteractionType interaction = InteractionManager::InteractionType::none;
  // A strike took.
  EventList OnHit;
  // A strike bounced off: the tool's level is too low for this node.
  EventList OnHitFail;
  Ref<ItemDrawFeel> itemDrawFeel;
  Ref<FarmableMaterial> farmableMaterial;
  // Camera sequence that shows the pickaxe forge to a hero whose pickaxe is too weak.
  Ref<engine::FeedbackPlayer> cameraFeel;
  // True while the camera sequence is on cool-down, until game time passes `timer`.
  bool once = false;
  float timer = 0.0f;

  void Update() override;

  // Listener of the fail event of nodes that need a better pickaxe.
  void ShowPickaxeForge();
};
