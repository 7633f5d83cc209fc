#pragma once
// One floating "+N xp" text of the experience bar's pool. It pops up where the experience was
// earned, follows that spot on screen while the camera moves, rises and fades, then goes back
// to the pool by deactivating itself.
#include "prelude.h"
#include "presentation/CachedRectTransformAndTransform.h"

namespace engine {
class RectTransform;
class Text;
}  // namespace engine

class ExpFeel : public CachedRectTransformAndTransform {
 public:
  static constexpr float kPopScale = 1.8f;
  static constexpr float kPopTime = 0.25f;
  static constexpr float kFadeTime = 1.5f;
  static constexpr float kRise = 60.0f;  // canvas units

  Ref<engine::Text> tmp;
  Ref<engine::RectTransform> rt;

  void Awake() override;

  void Activate(int amount, Vector3 worldPosition);

 private:
  // The world position in the canvas coordinates of the text's parent.
  Vector2 Project(const Vector3& worldPosition) const;
  void Place(const Vector2& canvasPosition);
  void SetAlpha(float alpha);

  bool activating_ = false;
};
