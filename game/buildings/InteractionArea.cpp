/*
 * Gives visual feedback when the hero enters or leaves a trigger, according to interactionType. A
 * material taker's area grows and brightens, or turns red if his level is too low, and its panel's
 * level colour follows. An entrance plays particles and moves a dissolve target, which Update then
 * eases the portal shader towards. The NPC type shows nothing.
 */
#include "buildings/InteractionArea.h"
#include "engine/content/ObjectCodecs.h"
#include "engine/core/TransformTweens.h"
#include "engine/reflect/Reflect.h"

#include "buildings/BuildingInfo.h"
#include "buildings/MaterialTaker.h"
#include "engine/physics/Collider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "presentation/SimpleColorChanger.h"

namespace {
bool IsHero(const engine::Collider& other) { return other.sceneObject().CompareTag("Player"); }
}  // namespace

void InteractionArea::Start() {
  if (interactionType == InteractionType::MaterialTaker) {
    if (area) {
      area->transform().setLocalScale({1.0f, 2.0f, 1.0f});
      // Fetched for material takers alone; Tint does nothing while this is unset.
      cylinderMesh = area->GetComponent<engine::MeshRenderer>();
    }
    Tint(Color(1.0f, 1.0f, 1.0f, kIdleAlpha));
  } else if (area) {
    area->transform().setLocalScale({0.0f, 2.0f, 0.0f});
  }
  // Just the target is set, so the portal eases from its authored dissolve amount to the hidden
  // one.
  newDissolveAmount = kHiddenDissolve;
}

void InteractionArea::Update() {
  if (dissolveAmount == newDissolveAmount) return;
  // refVel carries the speed from frame to frame, so a target reversed halfway does not make the
  // dissolve jerk.
  dissolveAmount = engine::SmoothDamp(dissolveAmount, newDissolveAmount, refVel, dissolveSmoothTime);
  if (portalShader) portalShader->SetFloat("_DissolveAmount", dissolveAmount);
}

void InteractionArea::OnTriggerEnter(engine::Collider& other) {
  if (!IsHero(other)) return;
  switch (interactionType) {
    case InteractionType::MaterialTaker:
      if (!materialTaker) return;
      // An equal level is enough: if the step asks for 3, a hero at 3 gets the open area and one
      // at 2 the red mark.
      if (MaterialTaker::PlayerLevel() < materialTaker->LevelNeeded())
        MarkLevelNotMet();
      else
        ShowArea();
      materialTaker->ResetInformation();
      break;
    case InteractionType::Entrance:
      if (portalPs) portalPs->Play();
      // The portal opens with a short smoothing time and closes with a longer one, 0.7.
      dissolveSmoothTime = 0.1f;
      newDissolveAmount = kOpenDissolve;
      break;
    case InteractionType::NPC:
      break;
  }
}

void InteractionArea::OnTriggerExit(engine::Collider& other) {
  if (!IsHero(other)) return;
  if (interactionType == InteractionType::MaterialTaker) {
    HideArea();
  } else if (interactionType == InteractionType::Entrance) {
    if (portalPs) portalPs->Stop();
    dissolveSmoothTime = 0.7f;
    newDissolveAmount = kHiddenDissolve;
  }
}

void InteractionArea::ShowArea() {
  ScaleArea({2.0f, 2.0f, 2.0f}, 0.2f);
  Tint(Color(1.0f, 1.0f, 1.0f, 1.0f));
  SetPanelLevelColor(true);
}

// Also clears the red left by MarkLevelNotMet, whichever way the hero was received. The scale
// matches the resting one set in Start.
void InteractionArea::HideArea() {
  ScaleArea({1.0f, 2.0f, 1.0f}, 0.1f);
  Tint(Color(1.0f, 1.0f, 1.0f, kIdleAlpha));
  SetPanelLevelColor(true);
}

// The scale is left alone, so a refused hero sees the area red at its resting size.
void InteractionArea::MarkLevelNotMet() {
  Tint(Color(1.0f, 0.0f, 0.0f, 1.0f));
  SetPanelLevelColor(false);
}

void InteractionArea::Tint(const Color& c) {
  if (cylinderMesh) cylinderMesh->material()->setColor(c);
}

void InteractionArea::ScaleArea(const Vector3& to, float duration) {
  if (!area) return;
  Ref<SceneObject> target = area;
  auto& tweens = world().tweens();
  // Leaving soon after entering would otherwise have two tweens driving the same scale.
  tweens.Kill(target->instanceId());
  engine::TweenLocalScale(*target, to, duration).SetEase(Ease::InOutQuad);
}

void InteractionArea::SetPanelLevelColor(bool able) {
  if (BuildingInfo* panel = materialTaker ? materialTaker->Info() : nullptr) panel->SetLevelColor(able);
}

REFLECT_TYPE(InteractionArea, Behaviour) {
  using A = InteractionArea;
  t.field("interactionType", &A::interactionType);
  t.field("area", &A::area);
  t.field("portalShader", &A::portalShader);
  t.field("portalPs", &A::portalPs);
  t.field("materialTaker", &A::materialTaker);
  t.field("dissolveAmount", &A::dissolveAmount);
  // An authored value here does not last, as Start overwrites it.
  t.field("newDissolveAmount", &A::newDissolveAmount);
  t.field("dissolveSmoothTime", &A::dissolveSmoothTime);
  t.method("ShowArea", &A::ShowArea);
  t.method("HideArea", &A::HideArea);
  t.method("MarkLevelNotMet", &A::MarkLevelNotMet);
}
