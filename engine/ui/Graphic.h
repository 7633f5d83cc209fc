#pragma once
// Anything a canvas draws: a colour, whether it catches the pointer, and its place in the
// drawing order. Later siblings draw over earlier ones and children over their parents; across
// canvases the higher sortingOrder draws on top.
#include <cstdint>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/math/Math.h"
#include "engine/math/Rect.h"
#include "engine/ui/RectTransform.h"

namespace engine {

class Canvas;
class Material;

// Orders graphics back to front; compare with operator<.
struct DrawKey {
  int sortingOrder = 0;
  uint64_t canvasOrder = 0;  // among canvases of equal sortingOrder, the later made draws on top
  std::vector<int> path;     // sibling indices from the root canvas down
  friend bool operator<(const DrawKey& a, const DrawKey& b);
};

class Graphic : public Behaviour {
 public:
  Color color = Color::White();
  bool raycastTarget = true;
  // The material the canvas draws this graphic with; null for the painter's plain UI material.
  Material* material = nullptr;

  // What the painter draws with. Graphics that need a changed copy (a stencil cut-out) override it.
  virtual Material* materialForRendering() { return material; }

  RectTransform* rectTransform() const { return RectTransform::Of(&transform()); }
  // The nearest canvas at or above this graphic; null outside any canvas.
  Canvas* canvas() const;

  // A second colour multiplied in by controls showing their state (pressed, disabled, ...), so
  // the authored colour stays as it is.
  const Color& tint() const { return tint_; }
  void CrossFadeColor(const Color& target, float duration = 0.0f, bool ignoreTimeScale = true, bool useAlpha = true);
  // color * tint, alpha also multiplied by the canvas groups above.
  Color EffectiveColor() const;

  // Whether the canvas shows this graphic at all: active, enabled, under a canvas whose chain of
  // canvases is enabled.
  bool isShown() const;
  // Whether a screen point hits this graphic: inside its rectangle and inside every mask above
  // it. Neither raycastTarget nor the canvas groups are checked here.
  virtual bool HitsScreenPoint(const Vector2& screenPoint);
  // The screen rectangle the masks above this graphic leave visible; false when unclipped.
  bool GetClipRect(Rect& clip);

  DrawKey drawKey();

  // Register with the UI system; kinds that add to them call these first.
  void OnEnable() override;
  void OnDisable() override;

 private:
  Color tint_ = Color::White();
};

}  // namespace engine
