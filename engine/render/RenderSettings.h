#pragma once
// Scene-wide lighting and fog: the ambient light (one colour, or sky / horizon / ground
// colours blended by surface direction) and distance fog. Game code changes them as the
// player travels; a scene sets its own with a RenderSettingsAsset through SceneRenderSettings.
// Everything returns to the defaults when a World is torn down.
#include "engine/core/Component.h"
#include "engine/math/Math.h"
#include "engine/reflect/Asset.h"

namespace engine {

enum class AmbientMode { Skybox, Trilight, Flat };
enum class FogMode { Linear, Exponential, ExponentialSquared };

class RenderSettings {
 public:
  static inline AmbientMode ambientMode = AmbientMode::Trilight;
  static inline Color ambientSkyColor{0.21f, 0.23f, 0.26f, 1.0f};
  static inline Color ambientEquatorColor{0.11f, 0.13f, 0.13f, 1.0f};
  static inline Color ambientGroundColor{0.05f, 0.04f, 0.04f, 1.0f};
  static inline float ambientIntensity = 1.0f;
  static inline bool fog = false;
  static inline Color fogColor{0.5f, 0.5f, 0.5f, 1.0f};
  static inline FogMode fogMode = FogMode::ExponentialSquared;
  static inline float fogDensity = 0.01f;
  static inline float fogStartDistance = 0.0f;
  static inline float fogEndDistance = 300.0f;

  // The flat ambient colour is the sky colour.
  static Color ambientLight() { return ambientSkyColor; }
  static void setAmbientLight(const Color& c) { ambientSkyColor = c; }

  // How much of a surface at `distance` shows through the fog: 1 clear, 0 all fog colour.
  static float FogVisibility(float distance);
  // The ambient light reaching a surface facing `normal` (world space).
  static Color AmbientFor(const Vector3& normal);

  static void Reset();
};

// A scene's lighting and fog as data: assets/<folder>/<Name>.json, "type": "RenderSettingsAsset".
class RenderSettingsAsset : public Asset {
 public:
  AmbientMode ambientMode = AmbientMode::Trilight;
  Color ambientSkyColor{0.21f, 0.23f, 0.26f, 1.0f};
  Color ambientEquatorColor{0.11f, 0.13f, 0.13f, 1.0f};
  Color ambientGroundColor{0.05f, 0.04f, 0.04f, 1.0f};
  float ambientIntensity = 1.0f;
  bool fog = false;
  Color fogColor{0.5f, 0.5f, 0.5f, 1.0f};
  FogMode fogMode = FogMode::ExponentialSquared;
  float fogDensity = 0.01f;
  float fogStartDistance = 0.0f;
  float fogEndDistance = 300.0f;

  // Makes these the current settings.
  void Apply() const;
};

// Put on an object in a scene: applies `settings` when the object wakes.
class SceneRenderSettings : public Component {
 public:
  RenderSettingsAsset* settings = nullptr;
  void Awake() override;
};

}  // namespace engine
