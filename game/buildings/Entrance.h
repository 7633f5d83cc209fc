#pragma once
// A way into a dungeon or a sanctuary (and back out). Walking into an unlocked entrance sends the
// hero to its destination in the interior's rendering mode behind the transition, with his health
// reset, and may show an advert a second later.
#include <string>

#include "buildings/Building.h"
#include "core/RenderingMode.h"
#include "engine/content/EventList.h"

class Entrance : public Building {
 public:
  static constexpr float kTravelDelay = 1.0f;
  static constexpr float kAdvertDelay = 1.0f;

  bool showInterstitial = true;
  // Also the store key (1) that opens an entrance not authored open.
  std::string entranceName;
  RenderingMode interiorRenderingMode = RenderingMode::Dungeons;
  Ref<Transform> destination;
  // Point in front of the entrance the hero walks to when it lets him through.
  Ref<Transform> entrancePointAnimation;
  EventList onEnter;

  void Start() override;
  void PlayerEntersInRange() override;

  // Whether the entrance lets the hero through (logged).
  bool GetEntranceUnlocked();
  // The same, unlogged: for those that only look at the door (the autoplay bot picking a goal).
  bool IsUnlocked() const { return unlockedEntrance; }
  Transform* GetEntrancePoint() const { return entrancePointAnimation.get(); }
  void ShowAdvert();

 protected:
  bool unlockedEntrance = false;

  friend struct EntranceReflection;
};

// A dungeon's entrance: can be locked and unlocked while the game runs (nothing is saved).
class DungeonEntrance : public Entrance {
 public:
  Ref<engine::FeedbackPlayer> unlockFeel;

  void Unlock(bool _firstTime) override;
  void LockEntrance() { unlockedEntrance = false; }
  void UnlockEntrance() { unlockedEntrance = true; }
};

class SanctuaryEntrance : public Entrance {};
