#pragma once
// The hero's armour: one model per level, shown over his body. Each upgrade saves the level,
// shows its model and raises the hero's maximum health by one step of his armour bonus table.
// The armoury's building steps call the indexed upgrade and hear the upgrade event.
#include <vector>

#include "prelude.h"

namespace engine {
class Collider;
class FeedbackPlayer;
}  // namespace engine

class LifeManager;

class ArmorManager : public Behaviour {
 public:
  using ArmorUpgraded = Event<int>;

  static constexpr const char* kArmorKey = "armor";

  // Raised by the indexed upgrade with the new level (the armoury listens).
  static inline ArmorUpgraded armorUpgraded;

  Ref<LifeManager> lifeManager;
  Ref<engine::FeedbackPlayer> upgradeFeel;
  Ref<SceneObject> model;
  Ref<engine::Collider> handWeaponCol;
  std::vector<Ref<SceneObject>> armor;
  // -1: no armour yet.
  int currentArmor = -1;

  void Start() override;

  // Up to `_index`, or one level when already there or beyond, with the upgrade event.
  void UpgradeArmorMT(int _index);
  // One level up, without the event (developer console).
  void UpgradeArmor();
  void EnableModel(bool _on);

 private:
  void Upgrade(int _index, bool raiseEvent);
  void ShowCurrentArmor();
};
