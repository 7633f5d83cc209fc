/*
 * Holds the drawing values in one global set of statics and works out ambient light and fog from
 * them. RenderSettingsAsset::Apply copies a whole set over the statics, both when a scene
 * component wakes and when Reset restores the defaults. FogVisibility and AmbientFor only read the
 * statics, so a change made by game code counts from the next call.
 */
#include "engine/render/RenderSettings.h"

#include <algorithm>
#include <cmath>

#include "engine/content/ObjectCodecs.h"
#include "engine/core/ResetList.h"
#include "engine/reflect/Reflect.h"

namespace engine {

REFLECT_ENUM(AmbientMode, {"Skybox", 0}, {"Trilight", 1}, {"Flat", 2});
REFLECT_ENUM(FogMode, {"Linear", 0}, {"Exponential", 1}, {"ExponentialSquared", 2});
REFLECT_TYPE(RenderSettingsAsset, Asset) {
  t.field("ambientMode", &RenderSettingsAsset::ambientMode);
  t.field("ambientSkyColor", &RenderSettingsAsset::ambientSkyColor);
  t.field("ambientEquatorColor", &RenderSettingsAsset::ambientEquatorColor);
  t.field("ambientGroundColor", &RenderSettingsAsset::ambientGroundColor);
  t.field("ambientIntensity", &RenderSettingsAsset::ambientIntensity);
  t.field("fog", &RenderSettingsAsset::fog);
  t.field("fogColor", &RenderSettingsAsset::fogColor);
  t.field("fogMode", &RenderSettingsAsset::fogMode);
  t.field("fogDensity", &RenderSettingsAsset::fogDensity);
  t.field("fogStartDistance", &RenderSettingsAsset::fogStartDistance);
  t.field("fogEndDistance", &RenderSettingsAsset::fogEndDistance);
}
REFLECT_TYPE(SceneRenderSettings, Component) { t.field("settings", &SceneRenderSettings::settings); }
REFLECT_TYPE_NAMED(RenderSettings, "RenderSettings", void) {
  t.staticField("ambientSkyColor", &RenderSettings::ambientSkyColor, kDebugField);
  t.staticField("ambientEquatorColor", &RenderSettings::ambientEquatorColor, kDebugField);
  t.staticField("ambientGroundColor", &RenderSettings::ambientGroundColor, kDebugField);
  t.staticField("fog", &RenderSettings::fog, kDebugField);
  t.staticField("fogColor", &RenderSettings::fogColor, kDebugField);
  t.staticField("fogDensity", &RenderSettings::fogDensity, kDebugField);
}

// Statics outlive a World, so without this hook one world's fog and ambient light would carry over
// into the next.
ENGINE_STATIC_RESET(RenderSettings) { RenderSettings::Reset(); }

// The reset values are the initialisers in RenderSettingsAsset, so those in RenderSettings must
// stay equal to them.
void RenderSettings::Reset() {
  const RenderSettingsAsset defaults;
  defaults.Apply();
}

float RenderSettings::FogVisibility(float distance) {
  if (!fog) return 1.0f;
  distance = std::max(0.0f, distance);
  switch (fogMode) {
    case FogMode::Linear: {
      const float span = fogEndDistance - fogStartDistance;
      // With no room between start and end, fog becomes a hard step at the end distance, which
      // also avoids dividing by zero.
      if (span <= 0.0f) return distance < fogEndDistance ? 1.0f : 0.0f;
      // With start 0 and end 300, distance 75 gives 225 / 300 = 0.75.
      return math::Clamp01((fogEndDistance - distance) / span);
    }
    case FogMode::Exponential:
      return math::Clamp01(std::exp(-fogDensity * distance));
    case FogMode::ExponentialSquared: {
      // Squaring keeps near surfaces clearer: at density 0.01, distance 50 gives k = 0.5 and about
      // 0.78, against about 0.61 for Exponential.
      const float k = fogDensity * distance;
      return math::Clamp01(std::exp(-k * k));
    }
  }
  return 1.0f;
}

Color RenderSettings::AmbientFor(const Vector3& normal) {
  auto scaled = [](const Color& c) {
    return Color(c.r * ambientIntensity, c.g * ambientIntensity, c.b * ambientIntensity, c.a);
  };
  // Skybox and Flat both use the sky colour alone, whatever the normal.
  if (ambientMode != AmbientMode::Trilight) return scaled(ambientSkyColor);
  const float len = glm::length(normal);
  // Dividing by the length lets callers pass unnormalised normals; a zero normal counts as
  // horizontal and gets the equator colour.
  const float up = len > 0.0f ? normal.y / len : 0.0f;
  // Horizon colour at the side, blending to sky straight up and to ground straight down.
  const Color c = up >= 0.0f ? Color::Lerp(ambientEquatorColor, ambientSkyColor, up)
                             : Color::Lerp(ambientEquatorColor, ambientGroundColor, -up);
  return scaled(c);
}

// Copies field by field, so a setting added to both classes must be added here too, or neither
// scenes nor Reset will change it.
void RenderSettingsAsset::Apply() const {
  RenderSettings::ambientMode = ambientMode;
  RenderSettings::ambientSkyColor = ambientSkyColor;
  RenderSettings::ambientEquatorColor = ambientEquatorColor;
  RenderSettings::ambientGroundColor = ambientGroundColor;
  RenderSettings::ambientIntensity = ambientIntensity;
  RenderSettings::fog = fog;
  RenderSettings::fogColor = fogColor;
  RenderSettings::fogMode = fogMode;
  RenderSettings::fogDensity = fogDensity;
  RenderSettings::fogStartDistance = fogStartDistance;
  RenderSettings::fogEndDistance = fogEndDistance;
}

void SceneRenderSettings::Awake() {
  if (settings) settings->Apply();
}

}  // namespace engine
