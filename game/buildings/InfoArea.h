#pragma once
// The trigger around a station that pops its panel open when the hero comes near.
#include "prelude.h"

namespace engine {
class Collider;
class FeedbackPlayer;
}  // namespace engine

class BuildingInfo;

class InfoArea : public Behaviour {
 public:
  Ref<engine::FeedbackPlayer> popupFeed;
  Ref<BuildingInfo> info;
  bool hasPopUpFeel = false;

  void OnTriggerEnter(engine::Collider& other) override;
  void OnTriggerExit(engine::Collider& other) override;
};
