#pragma once
// One pooled flying piece of material. A jump piece pops out of where it starts, tumbling, and
// then homes in on its target; a prize piece rises spinning, may show a "+ label" with a shine,
// and then flies to the hero. It is pure decoration: the caller has already moved the material.
// At the end of its flight the piece switches itself off and is free for the next request.
#include <string>

#include "prelude.h"

namespace engine {
class Mesh;
class MeshRenderer;
class ParticleSystem;
class Text;
}  // namespace engine

class MaterialParticle : public Behaviour {
 public:
  // Jump to a fixed point: up 2.5 to 3.5, sideways up to 1 either way.
  static constexpr float kFixedRiseMin = 2.5f, kFixedRiseMax = 3.5f, kFixedSpread = 1.0f;
  // Jump to a moving target: up 2 to 3, sideways up to 2 either way.
  static constexpr float kMovingRiseMin = 2.0f, kMovingRiseMax = 3.0f, kMovingSpread = 2.0f;
  static constexpr float kTumbleAngle = 150.0f, kTumbleTime = 0.5f, kJumpTime = 0.25f;
  static constexpr float kHomingDelay = 0.1f, kHomingTime = 0.3f;
  static constexpr float kPrizeRise = 2.5f, kPrizeRiseTime = 1.0f, kPrizeSpin = 1000.0f, kPrizeSpinTime = 1.7f;
  static constexpr float kLabelAboveShine = 0.5f, kLabelInTime = 0.25f, kLabelOutTime = 0.2f;

  Ref<engine::MeshRenderer> meshFilter;
  // In flight; only pieces not playing are handed out.
  bool playing = false;
  Ref<engine::ParticleSystem> shinePs;
  // The prize label; a child of the piece while idle, its object scaled to nothing.
  Ref<engine::Text> rwrdTxt;

  void Awake() override;

  void Initialize(Vector3 startPos, engine::Mesh* mesh, Vector3 target);
  void Initialize(Vector3 startPos, engine::Mesh* mesh, Transform* target);
  void InitializeChest(Vector3 startPos, engine::Mesh* mesh, Transform* target, bool _playParticles,
                       const std::string& attribute);
  // Homes in on the target over the flight time, then goes back to the pool.
  Routine MoveToPlayer(SceneObject* piece);

  // Where the homing flight ends: the moving target's position while it lives, else the point.
  Vector3 TargetPosition() const;

 private:
  void Launch(Vector3 startPos, engine::Mesh* mesh);
  void Jump(Vector3 startPos, float riseMin, float riseMax, float spread);
  void ShowLabel(const std::string& text);
  void HideLabel();

  Ref<Transform> targetTransform;
  Vector3 targetPos{0.0f};
  // Where the label sits under the piece while idle.
  Vector3 labelLocalPosition{0.0f};
};
