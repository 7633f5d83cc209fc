#pragma once
// The overlay's slides and fades. They run in real time, so the overlay also moves while the
// game is paused, and end quietly when their element is destroyed.
#include "prelude.h"

namespace engine {
class RectTransform;
class CanvasGroup;
}  // namespace engine

namespace Velmo {

engine::Tween SlideTo(engine::RectTransform& rect, Vector2 to, float duration);
engine::Tween FadeTo(engine::CanvasGroup& group, float to, float duration);
engine::Tween ScaleTo(Transform& transform, Vector3 to, float duration);

}  // namespace Velmo
