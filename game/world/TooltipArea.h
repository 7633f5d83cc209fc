#pragma once
// A small floating label by a pedestal or a quest giver: its globe grows when anything walks
// into the trigger volume (while armed) and shrinks when anything walks out.
#include <string>

#include "prelude.h"

namespace engine {
class Collider;
class Text;
}  // namespace engine

class TooltipArea : public Behaviour {
 public:
  static constexpr float kPopTime = 0.2f;

  Ref<SceneObject> globePivot;
  Ref<engine::Text> text;
  bool active = false;

  void Start() override;
  void OnTriggerEnter(engine::Collider& other) override;
  void OnTriggerExit(engine::Collider& other) override;

  void SetText(const std::string& txt);
  void Enable() { active = true; }
  void Disable() { active = false; }

 private:
  void ScaleGlobe(float to, float duration, Ease ease);
};
