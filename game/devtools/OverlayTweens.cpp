/*
 * Builds the overlay's tweens on the world's tween system, keyed by the object's instance id. The
 * slide and fade callbacks hold a Ref instead of a plain reference, so each can tell when its
 * target has been destroyed.
 */
#include "devtools/OverlayTweens.h"

#include "engine/core/TransformTweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"

namespace Velmo {

engine::Tween SlideTo(engine::RectTransform& rect, Vector2 to, float duration) {
  Ref<engine::RectTransform> target(rect);
  World& world = rect.world();
  // Ends whatever runs under this object's id, so a slide up and a slide down cannot pull the
  // position two ways. A fade started on the same object shares that id.
  world.tweens().Kill(rect.sceneObject().instanceId());
  return world.tweens()
      .Vec2(
          rect.sceneObject().instanceId(), [target] { return target ? target->anchoredPosition() : Vector2(0.0f); },
          [target](Vector2 v) {
            if (target) target->setAnchoredPosition(v);
          },
          to, duration)
      .SetAlive([target] { return static_cast<bool>(target); })
      .SetRealtime();
}

engine::Tween FadeTo(engine::CanvasGroup& group, float to, float duration) {
  Ref<engine::CanvasGroup> target(group);
  return group.world()
      .tweens()
      .Float(
          group.sceneObject().instanceId(), [target] { return target ? target->alpha : 0.0f; },
          [target](float v) {
            if (target) target->alpha = v;
          },
          to, duration)
      .SetAlive([target] { return static_cast<bool>(target); })
      .SetRealtime();
}

engine::Tween ScaleTo(Transform& transform, Vector3 to, float duration) {
  return engine::TweenLocalScale(transform.sceneObject(), to, duration).SetRealtime();
}

}  // namespace Velmo
