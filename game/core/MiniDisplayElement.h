#pragma once
// One row of the HUD material list: the material's icon and the amount held. The row is hidden
// (scaled to nothing) while the amount is 0, comes in with its authored effect when the amount
// turns positive, goes out again at 0, and gives its amount a short punch on every change.
#include <string>

#include "engine/fx/FeedbackPlayer.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "prelude.h"

class MiniDisplayElement : public Behaviour {
 public:
  static constexpr float kPunchScale = 1.4f;
  static constexpr float kPunchTime = 0.15f;
  static constexpr float kInSettleTime = 0.3f;
  static constexpr float kOutSettleTime = 0.5f;

  Ref<engine::Text> text;
  Ref<engine::Image> image;
  // The row's root; the row's own rectangle when unset. Scale 0 while hidden.
  Ref<engine::RectTransform> rectPivot;
  // Holder of the amount text; punched on changes.
  Ref<engine::RectTransform> textContainer;
  Ref<engine::FeedbackPlayer> feelIn;
  Ref<engine::FeedbackPlayer> feelOut;
  // Easing of the punch.
  engine::AnimationCurve curve;
  // The nearest vertical layout above the row.
  Ref<engine::VerticalLayoutGroup> _vertLayoutGroup;
  // While set, the row re-runs the layout every frame so that its neighbours follow it smoothly.
  bool updateCanvas = false;

  void Awake() override;
  void Start() override;
  void Update() override;

  // Icon and amount, without animation.
  void InitializeElement(int newValue, engine::Sprite* sprite);
  void UpdateElement(int newValue);
  void SetParent(engine::RectTransform* parent);


 private:
  engine::RectTransform* Pivot();
  void SetText(int value);
  void SettleAfter(float seconds);
};
