#include "engine/ui/CanvasScaler.h"

#include <cmath>

#include "engine/reflect/Reflect.h"

namespace engine {

REFLECT_ENUM(CanvasScaler::ScaleMode, {"ConstantPixelSize", 0}, {"ScaleWithScreenSize", 1});
REFLECT_ENUM(CanvasScaler::ScreenMatchMode, {"MatchWidthOrHeight", 0}, {"Expand", 1}, {"Shrink", 2});

REFLECT_TYPE(CanvasScaler, Behaviour) {
  t.field("uiScaleMode", &CanvasScaler::uiScaleMode);
  t.field("scaleFactor", &CanvasScaler::scaleFactor);
  t.field("referenceResolution", &CanvasScaler::referenceResolution);
  t.field("screenMatchMode", &CanvasScaler::screenMatchMode);
  t.field("matchWidthOrHeight", &CanvasScaler::matchWidthOrHeight);
  t.field("referencePixelsPerUnit", &CanvasScaler::referencePixelsPerUnit);
}

float CanvasScaler::ComputeScaleFactor(const Vector2& screen) const {
  float s = 1.0f;
  if (uiScaleMode == ScaleMode::ConstantPixelSize) {
    s = scaleFactor;
  } else if (referenceResolution.x > 0 && referenceResolution.y > 0 && screen.x > 0 && screen.y > 0) {
    const float wr = screen.x / referenceResolution.x;
    const float hr = screen.y / referenceResolution.y;
    switch (screenMatchMode) {
      case ScreenMatchMode::MatchWidthOrHeight: {
        // Blending logarithms keeps the halfway point fair: matching 0.5 on a screen twice as
        // wide and equally high scales by sqrt(2), not by 1.5.
        const float t = math::Clamp01(matchWidthOrHeight);
        s = std::pow(2.0f, math::LerpUnclamped(std::log2(wr), std::log2(hr), t));
        break;
      }
      case ScreenMatchMode::Expand: s = std::min(wr, hr); break;
      case ScreenMatchMode::Shrink: s = std::max(wr, hr); break;
    }
  }
  // A zero or broken factor would make the canvas infinitely large.
  return std::isfinite(s) && s > 1e-4f ? s : 1.0f;
}

}  // namespace engine
