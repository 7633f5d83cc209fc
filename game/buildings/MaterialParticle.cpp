/*
 * Flies one pooled piece through a chain of tweens that ends in the MoveToPlayer routine. The
 * Initialize overloads set a target, then share Launch and Jump; InitializeChest replaces the jump
 * with a rise and a spin and can show a label on the way. Each tween callback starts the next
 * stage, and the playing flag is held from Launch until the routine switches the object off.
 */
#include "buildings/MaterialParticle.h"

#include <algorithm>

#include "engine/content/ObjectCodecs.h"
#include "engine/core/TransformTweens.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Text.h"

// Remembers the label's authored place before any flight, because ShowLabel takes it off the piece
// and HideLabel needs the place to put it back.
void MaterialParticle::Awake() {
  if (rwrdTxt) {
    labelLocalPosition = rwrdTxt->transform().localPosition();
    rwrdTxt->transform().setLocalScale(Vector3(0.0f));
  }
}

Vector3 MaterialParticle::TargetPosition() const { return targetTransform ? targetTransform->position() : targetPos; }

void MaterialParticle::Launch(Vector3 startPos, engine::Mesh* mesh) {
  transform().setPosition(startPos);
  sceneObject().SetActive(true);
  // Claims the piece within the call itself, so a burst that asks for several pieces in one frame
  // gets a different one each time.
  playing = true;
  if (meshFilter) meshFilter->mesh = mesh;
}

void MaterialParticle::Initialize(Vector3 startPos, engine::Mesh* mesh, Vector3 target) {
  // TargetPosition prefers a live transform, so one left from an earlier flight must be cleared or
  // the piece would ignore the fixed point.
  targetTransform = Ref<Transform>();
  targetPos = target;
  Launch(startPos, mesh);
  Jump(startPos, kFixedRiseMin, kFixedRiseMax, kFixedSpread);
}

void MaterialParticle::Initialize(Vector3 startPos, engine::Mesh* mesh, Transform* target) {
  targetTransform = target ? Ref<Transform>(*target) : Ref<Transform>();
  Launch(startPos, mesh);
  Jump(startPos, kMovingRiseMin, kMovingRiseMax, kMovingSpread);
}

// Drawn in this order so a seed always throws the same pieces the same way.
void MaterialParticle::Jump(Vector3 startPos, float riseMin, float riseMax, float spread) {
  // Separate statements fix the order of the draws; C++ leaves the order open when they are
  // written as arguments of one call.
  const float up = Random::Range(riseMin, riseMax);
  const float dz = Random::Range(-spread, spread);
  const float dx = Random::Range(-spread, spread);
  Vector3 tumble;
  for (int i = 0; i < 3; ++i) tumble[i] = Random::Range(-kTumbleAngle, kTumbleAngle);

  SceneObject& piece = sceneObject();
  engine::TweenEulerAngles(piece, tumble, kTumbleTime);
  // The callbacks hold a Ref and test it, since the piece may be gone by the time a tween ends.
  Ref<MaterialParticle> self(this);
  engine::TweenPosition(piece, startPos + Vector3(dx, up, dz), kJumpTime)
      .SetEase(Ease::OutQuad)
      .OnComplete([self] {
        if (self) self->StartRoutine(self->MoveToPlayer(&self->sceneObject()));
      });
}

// The rise and the spin start together. With a label, it pops in when the rise ends at 1.0 s and
// starts shrinking when the spin ends at 1.7 s; homing begins 0.1 s later.
void MaterialParticle::InitializeChest(Vector3 startPos, engine::Mesh* mesh, Transform* target, bool _playParticles,
                                       const std::string& attribute) {
  targetTransform = target ? Ref<Transform>(*target) : Ref<Transform>();
  Launch(startPos, mesh);
  transform().setRotation(Quaternion(1.0f, 0.0f, 0.0f, 0.0f));

  SceneObject& piece = sceneObject();
  Ref<MaterialParticle> self(this);
  engine::TweenPosition(piece, startPos + Vector3(0.0f, kPrizeRise, 0.0f), kPrizeRiseTime)
      .SetEase(Ease::OutQuad)
      .OnComplete([self, _playParticles, attribute] {
        if (self && _playParticles) self->ShowLabel(attribute);
      });
  engine::TweenLocalEulerBy(piece, Vector3(0.0f, kPrizeSpin, 0.0f), kPrizeSpinTime)
      .SetEase(Ease::OutQuad)
      .OnComplete([self, _playParticles] {
        if (!self) return;
        self->StartRoutine(self->MoveToPlayer(&self->sceneObject()));
        if (_playParticles) self->HideLabel();
      });
}

void MaterialParticle::ShowLabel(const std::string& text) {
  if (shinePs) shinePs->Play();
  if (!rwrdTxt) return;
  Transform& label = rwrdTxt->transform();
  const Vector3 shine = shinePs ? shinePs->transform().position() : transform().position();
  // Without a parent the label neither spins with the piece nor moves along with it while it is
  // being read.
  label.SetParent(nullptr);
  label.setPosition(shine + Vector3(0.0f, kLabelAboveShine, 0.0f));
  // Turned to the camera and then half round, so the text reads the right way from it.
  if (engine::Camera* camera = engine::Camera::main()) {
    label.LookAt(camera->transform().position());
    label.Rotate(Vector3(0.0f, 180.0f, 0.0f));
  }
  rwrdTxt->text = "+ " + text;
  engine::TweenLocalScale(label.sceneObject(), Vector3(1.0f), kLabelInTime).SetEase(Ease::OutBack);
}

void MaterialParticle::HideLabel() {
  if (!rwrdTxt) return;
  Ref<MaterialParticle> self(this);
  engine::TweenLocalScale(rwrdTxt->sceneObject(), Vector3(0.0f), kLabelOutTime)
      .SetEase(Ease::InBack)
      .OnComplete([self] {
        if (!self || !self->rwrdTxt) return;
        Transform& label = self->rwrdTxt->transform();
        // Reattached only once it has shrunk to nothing, so the jump back under the piece is not
        // seen.
        label.SetParent(&self->transform(), false);
        label.setLocalPosition(self->labelLocalPosition);
        label.setLocalRotation(Quaternion(1.0f, 0.0f, 0.0f, 0.0f));
      });
}

Routine MaterialParticle::MoveToPlayer(SceneObject* piece) {
  co_await Wait(kHomingDelay);
  Transform& t = piece->transform();
  const Vector3 start = t.position();
  float elapsed = 0.0f;
  while (elapsed < kHomingTime) {
    // Squared time makes the flight start slowly and speed up: halfway, at 0.15 s, k is 0.25.
    const float k = std::clamp((elapsed / kHomingTime) * (elapsed / kHomingTime), 0.0f, 1.0f);
    // The target is read again each frame while start stays fixed, so the path bends after a
    // moving hero.
    t.setPosition(start + (TargetPosition() - start) * k);
    elapsed += Time::deltaTime;
    co_await engine::WaitEndOfFrame();
  }
  // From here the piece can be handed out again.
  playing = false;
  piece->SetActive(false);
}

REFLECT_TYPE(MaterialParticle, Behaviour) {
  t.field("meshFilter", &MaterialParticle::meshFilter);
  t.field("playing", &MaterialParticle::playing);
  t.field("shinePs", &MaterialParticle::shinePs);
  t.field("rwrdTxt", &MaterialParticle::rwrdTxt);
}
