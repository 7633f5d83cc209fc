#pragma once
// Sets the scale factor of the canvas on the same object. With a reference resolution the UI is
// authored for one screen size and scaled to the real one: matching the width (match 0) gives
// scale = screen width / reference width; matching the height (match 1) uses the heights; values
// between blend the two on a logarithmic scale.
#include "engine/core/Behaviour.h"
#include "engine/math/Math.h"

namespace engine {

class CanvasScaler : public Behaviour {
 public:
  enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };
  enum class ScreenMatchMode { MatchWidthOrHeight, Expand, Shrink };

  ScaleMode uiScaleMode = ScaleMode::ScaleWithScreenSize;
  float scaleFactor = 1.0f;  // for ConstantPixelSize
  Vector2 referenceResolution{800.0f, 600.0f};
  ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
  float matchWidthOrHeight = 0.0f;
  float referencePixelsPerUnit = 100.0f;

  // Pixels per canvas unit on a screen of the given size; always positive and finite.
  float ComputeScaleFactor(const Vector2& screenSize) const;
};

}  // namespace engine
