#pragma once
// A floating world text with an icon that rises above a resource node or chest and shrinks away:
// a gain ("+3" with the material's icon), a failure (the icon of the tool that is needed) or a
// relic text. Nodes keep a few and pick one that is not animating.
#include <string>

#include "prelude.h"

namespace engine {
class Image;
class Sprite;
class Text;
}  // namespace engine

class RwrdTxtScript : public Behaviour {
 public:
  static constexpr float kRise = 2.5f, kGrowTime = 0.45f, kShrinkTime = 0.2f;
  static constexpr float kGainRiseTime = 0.5f, kGainShownTime = 0.5f;
  static constexpr float kFailRiseTime = 0.5f, kFailShownTime = 0.65f;
  static constexpr float kRelicRiseTime = 0.8f, kRelicShownTime = 1.5f;

  Ref<engine::Text> text;
  Ref<engine::Image> rend;
  Ref<engine::Image> failRend;
  Ref<SceneObject> fail;
  Ref<engine::Text> relic;
  // Easing of the rise.
  engine::AnimationCurve curve;
  // World rotation given at start, so the text tilts towards the camera.
  Vector3 initialRotation{40.0f, 0.0f, 0.0f};

  void Start() override;

  // True while any tween runs on the text's object.
  bool IsAnimating() const;
  void AnimateIn(const std::string& _text, engine::Sprite* _icon);
  void FailIn(engine::Sprite* _spr);
  void RelicIn(const std::string& _text);
  void ResetRwrdText();

  // Closing calls, scheduled by the forms.
  void AnimateOut();
  void FailOut();
  void RelicOut();

 private:
  void Rise(float riseTime);
  // Shrinks to nothing, then back to the start position with `restore` applied.
  void Close(void (*restore)(RwrdTxtScript&));

  Vector3 startPos{0.0f};
};
