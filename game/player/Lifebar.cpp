#include "player/Lifebar.h"

#include "engine/content/ObjectCodecs.h"
#include "engine/core/TransformTweens.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/Renderer.h"

void Lifebar::Start() {
  // The bar floats over a head as part of the HUD: a shadow of it on the ground below reads as
  // a stick lying in the grass.
  for (engine::Renderer* r : sceneObject().GetComponentsInChildren<engine::Renderer>(true)) r->castShadows = false;
  transform().setLocalScale(Vector3(0.0f));
  activated = false;
  Show(false);
}

void Lifebar::Update() {
  if (!activated) return;
  // Setting the same pose again would only mark the bar moved for everything that watches it.
  if (transform().version() != uprightVersion_) {
    transform().setRotation(Quaternion(1.0f, 0.0f, 0.0f, 0.0f));
    uprightVersion_ = transform().version();
  }
  if (!fill) return;
  const Vector3 at = fill->localPosition();
  if (at.x == value && refVel == Vector3(0.0f)) return;  // settled: the damp would return `at`
  fill->setLocalPosition(engine::SmoothDamp(at, Vector3(value, at.y, at.z), refVel, kFillSmoothTime));
}

void Lifebar::SetHP(float _value, float _max) {
  // No maximum to measure against shows an empty bar rather than a fill thrown to infinity.
  const float ratio = _max > 0.0f ? _value / _max : 0.0f;
  // With the default ends, 50 of 100 gives -6.47 + 0.5 * 4.33 = -4.305.
  value = emptyPos + ratio * (fullPos - emptyPos);
}

void Lifebar::Show(bool _on) {
  world().tweens().Kill(sceneObject().instanceId());
  engine::TweenLocalScale(sceneObject(), Vector3(_on ? 1.0f : 0.0f), kShowTime).SetEase(Ease::OutQuad);
}

void Lifebar::Activate(bool _on) {
  activated = _on;
  Show(_on);
}

REFLECT_TYPE(Lifebar, Behaviour) {
  t.field("fill", &Lifebar::fill);
  t.field("fullPos", &Lifebar::fullPos);
  t.field("emptyPos", &Lifebar::emptyPos);
  t.field("activated", &Lifebar::activated);
}
