#pragma once
// Keeps the scene's lights and ambient light in step with where the hero is: each place
// (outside, dungeon, sanctuary) has its own group of lights and its own three ambient colours,
// switched on travel. At start the scene's own lighting stands.
#include <string>
#include <vector>

#include "core/RenderingMode.h"
#include "prelude.h"

// The ambient light of one place: from above, from the horizon, from below.
struct GradientColors {
  std::string name;
  Color skyColor;
  Color equatorColor;
  Color groundColor;
};

class RenderingManager : public Behaviour {
 public:
  static inline RenderingManager* instance = nullptr;

  RenderingMode renderingMode = RenderingMode::Outside;
  std::vector<GradientColors> gradients;  // indexed by rendering mode
  Ref<SceneObject> outsideLights;
  Ref<SceneObject> dungeonLights;
  Ref<SceneObject> sanctuaryLights;

  void Awake() override;
  void OnDestroy() override;
  void OnEnable() override;
  void OnDisable() override;

  // The travel event's handler.
  void SetLighting(RenderingMode mode);
  RenderingMode GetRenderingMode() const { return renderingMode; }
};
