#pragma once
// The hero never presses an action button: a box in front of him is probed every frame and the
// first interactable thing in it decides what he does (nothing, cut, mine or attack). The choice
// sets the swing on the animator, puts the matching tool in the hand and shapes the hand's hit
// volume.
#include "prelude.h"

namespace engine {
class Animator;
class Collider;
}  // namespace engine

class HandWeapon;
class HandObjectManager;
class MovementController;

class InteractionManager : public Behaviour {
 public:
  enum class InteractionType { none = 0, cut = 1, mine = 2, attack = 3 };
  using InteractionChanged = Event<InteractionType>;

  InteractionType currentInteraction = InteractionType::none;
  // Raised with the new interaction whenever it changes.
  InteractionChanged OnInteractionChanged;

  // The probe box: full size, height of its centre above the hero, distance in front of him.
  Vector3 size{1.0f, 1.0f, 1.0f};
  float offsetY = 0.0f;
  float offsetZ = 0.0f;
  LayerMask layerMask;

  Ref<HandWeapon> handWeapon;
  Ref<HandObjectManager> handObjectManager;
  Ref<MovementController> movementController;

  // First collider of the last probe, and the interaction last applied.
  Ref<engine::Collider> previousColl;
  InteractionType previousInteraction = InteractionType::none;
  Ref<engine::Animator> anim;

  void Start() override;
  void Update() override;

  // The tool bounced off.
  void CutFailAnimation();

 private:
  // Tracks what is in front of the hero; applies a change only when `apply`.
  void Probe(bool apply);
  void Apply(InteractionType interaction);
  // The per-level damage of the tool at that index, counted from 1.
  float ToolDamage(int toolIndex) const;
};
