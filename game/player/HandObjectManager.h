#pragma once
// The hero's tool holder: at most one of axe, sword and pickaxe in the hand, grown in when its
// interaction starts and shrunk away after the swing that follows its end. It opens the hand's
// hit volume for the swings, and keeps each tool's level (its model and trail colour), saved
// at once on every upgrade.
#include <string>
#include <vector>

#include "engine/run/Gradient.h"
#include "prelude.h"

namespace engine {
class Animator;
class Collider;
class FeedbackPlayer;
class Mesh;
class MeshRenderer;
class TrailRenderer;
}  // namespace engine

// One tool in the hand: index 0 axe, 1 sword, 2 pickaxe.
struct HandObject {
  // "axe", "sword" or "pickaxe"; what SetActiveObject looks for.
  std::string name;
  // The tool's model in the hand.
  Ref<SceneObject> obj;
  // Shows the model of the current level.
  Ref<engine::MeshRenderer> renderer;
  // One model per level; the number of levels is its length.
  std::vector<engine::Mesh*> types;
  int currentType = 0;  // current level (model index)
};

class HandObjectManager : public Behaviour {
 public:
  using SwordUpgraded = Event<int>;
  using AxeUpgraded = Event<int>;
  using PickaxeUpgraded = Event<int>;

  static constexpr int kAxeIndex = 0;
  static constexpr int kSwordIndex = 1;
  static constexpr int kPickaxeIndex = 2;
  // The animator layer whose clips are the swings.
  static constexpr int kSwingLayer = 1;
  static constexpr float kGrowTime = 1.0f;
  static constexpr float kShrinkTime = 0.2f;

  // Raised by the indexed upgrades with the new level (the forges listen).
  static inline SwordUpgraded swordUpgraded;
  static inline AxeUpgraded axeUpgraded;
  static inline PickaxeUpgraded pickaxeUpgraded;

  std::vector<HandObject> objects;
  // Index of the tool in the hand; -1 for none.
  int activeObj = -1;
  // The hand's hit volume, open only around swings.
  Ref<engine::Collider> handCollider;
  Ref<engine::Animator> anim;
  // One swing trail per tool (same indices as objects), coloured per level.
  std::vector<Ref<engine::TrailRenderer>> weaponTrail;
  std::vector<engine::Gradient> trailColor;
  Ref<engine::FeedbackPlayer> upgradeFeel;

  void Start() override;

  // Puts the named tool in the hand; the empty text empties it.
  void SetActiveObject(const std::string& targetObject);
  // Opens the hit volume for the swing (after it starts, when asked to wait for it) and, once
  // the swing is over with the hand empty, shrinks the tools away and closes the volume.
  Routine CheckToRemoveObject(bool waitForAnimation);
  // Clip events: 1 opens the hit volume, anything else closes it.
  void SetColliderActive(int active);

  // One level up, without the upgrade event (developer actions).
  void UpgradeAxe();
  void UpgradeSword();
  void UpgradePickaxe();
  // Up to `_index`, or one level when already there or beyond, with the upgrade event (the
  // forges' building steps).
  void UpgradeAxe(int _index);
  void UpgradeSword(int _index);
  void UpgradePickaxe(int _index);

  // The level of the tool at that index; 0 for an index the hand does not have.
  int Level(int toolIndex) const;

 private:
  bool Swinging() const;
  void ShowLevel(int toolIndex);
  void HideShownTools();
  // Raises the tool to `index` when it is below it, else by one level.
  void Upgrade(int toolIndex, int index, bool raiseEvent);
};
