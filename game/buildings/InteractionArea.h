#pragma once
// The ground marker of a station. For a material taker it grows and turns opaque while the hero
// stands on it, and turns red when his level is too low for the step; for an entrance it plays
// the portal (particles and a dissolve that eases towards its target).
#include "buildings/InteractionType.h"
#include "prelude.h"

namespace engine {
class Collider;
class MeshRenderer;
class ParticleSystem;
}  // namespace engine

class MaterialTaker;
class SimpleColorChanger;

class InteractionArea : public Behaviour {
 public:
  static constexpr float kIdleAlpha = 0.1765f;
  static constexpr float kHiddenDissolve = 20.0f;
  static constexpr float kOpenDissolve = 2.0f;

  InteractionType interactionType = InteractionType::MaterialTaker;
  Ref<SceneObject> area;
  Ref<engine::MeshRenderer> cylinderMesh;
  Ref<SimpleColorChanger> portalShader;
  Ref<engine::ParticleSystem> portalPs;
  Ref<MaterialTaker> materialTaker;
  float dissolveAmount = 0.0f;
  float newDissolveAmount = 0.0f;
  float refVel = 0.0f;
  float dissolveSmoothTime = 0.0f;

  void Start() override;
  void Update() override;
  void OnTriggerEnter(engine::Collider& other) override;
  void OnTriggerExit(engine::Collider& other) override;

  void ShowArea();
  void HideArea();
  void MarkLevelNotMet();

 private:
  void Tint(const Color& c);
  void ScaleArea(const Vector3& to, float duration);
  void SetPanelLevelColor(bool able);
};
