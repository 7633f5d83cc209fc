#pragma once
// The large fog plane around the world: its colour follows the place (outside per biome, dungeon
// per the biome the hero came from, sanctuary) and fades over a few seconds when the hero crosses
// into another biome, whose ambient particles then play. The scene's distance fog takes the same
// colour so the far world melts into the plane. Inside (dungeon, sanctuary) the main camera's
// background takes that colour too, so nothing past a room's walls shows the outside sky; back
// outside the camera gets its own sky colour again.
#include <vector>

#include "core/RenderingMode.h"
#include "prelude.h"

namespace engine {
class Renderer;
class Camera;
class Material;
class ParticleSystem;
}  // namespace engine

class FogManager : public Behaviour {
 public:
  // How long a biome crossing fades before the colour is left where it is.
  static constexpr float kFadeTime = 6.0f;

  std::vector<Color> outsideColors;    // by biome
  std::vector<Color> dungeonColors;    // by the biome the hero came from
  std::vector<Color> sanctuaryColors;  // entry 0
  Ref<engine::Renderer> fogRenderer;
  std::vector<Ref<engine::ParticleSystem>> biomePs;  // by biome
  bool changing = false;
  int biome = 0;

  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

  // The travel event's handler: the colour of the new place at once.
  void SetFogColor(RenderingMode mode);
  // Starts a fade to another biome's outside colour.
  void ChangeFog(int index);
  void StopChanging() { changing = false; }

  Color CurrentColor() const;

 private:
  void StopAllEffects();
  void PlayBiomeEffect();
  void ApplyColor(const Color& c);
  void ApplyBackground(RenderingMode mode, const Color& c);
  Color TableColor(const std::vector<Color>& table, int index, const char* name) const;

  engine::Material* fogMaterial_ = nullptr;
  Color color_ = Color::White();
  Ref<engine::Camera> skyCamera_;  // the camera whose own sky colour is kept in sky_
  Color sky_;
};
