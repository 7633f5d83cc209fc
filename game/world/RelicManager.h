#pragma once
// The relics and their sanctuaries. Every relic has one place on a pedestal in a sanctuary; once
// won (from a chest or a quest) its display floats and turns there with a label naming its
// attribute. Each sanctuary counts its relics in place, and its closing door opens when the
// last one is in. The places won are stored one key per place. The level manager keeps the
// reference through which chests and quests reach it.
#include <string>
#include <vector>

#include "prelude.h"

namespace engine {
class Text;
}

class Relic;
class TooltipArea;

class RelicManager : public Behaviour {
 public:
  static constexpr float kFloatHeight = 0.7f, kFloatTime = 1.5f, kTurnTime = 3.0f;
  static constexpr float kStaggerSeconds = 0.2f;

  struct ManagedRelic {
    bool unlocked = false;
    Relic* relic = nullptr;
    Ref<SceneObject> sanctuaryObj;
    Ref<SceneObject> sanctuaryProp;
    Ref<TooltipArea> tooltipArea;

    // Shows the relic on its pedestal and arms its label.
    void Unlock();
    // Locked: display hidden, label disarmed.
    void Lock();
    // Endless float up and down and turn about the vertical axis.
    void Animate();
    void StopAnimation();
  };

  struct ManagedSanctuary {
    std::vector<ManagedRelic> relics;
    Ref<Transform> allRelicsDoor;
    Ref<engine::Text> relicCount;

    // Starts every prop's animation, one frame and a fifth of a second apart.
    Routine Animate();
    // Shows "collected/total", or opens the door when all are in.
    void CheckIfAllRelicsUnlocked();
  };

  std::vector<ManagedSanctuary> sanctuaries;

  static std::string Key(size_t sanctuary, size_t relic);

  void Start() override;
  // Puts that relic in its place (the first place of that name) and stores it.
  void UnlockRelic(Relic* relic);
};
