/*
 * Switching on drops the spikes to their sunk height and starts an endless stroke after the delay;
 * switching off replaces it with a single stroke down.
 */
#include "enemies/Spikes.h"

#include "engine/content/ObjectCodecs.h"
#include "engine/core/TransformTweens.h"
#include "engine/reflect/Reflect.h"
#include "engine/physics/Collider.h"
#include "engine/run/TweenRunner.h"

void Spikes::Start() {
  if (active) Move(true);
}

void Spikes::Activate(bool on) {
  Trap::Activate(on);
  Move(on);
}

void Spikes::Move(bool on) {
  if (spikes) {
    // An endless stroke left running would compete with the new tween for the same height.
    world().tweens().Kill(spikes->instanceId());
    if (on) {
      spikes->transform().setLocalPosition(Vector3(0.0f, kSunkHeight, 0.0f));
      engine::TweenLocalHeight(*spikes, 0.0f, kStrokeTime).SetDelay(startDelay).SetLoops(-1, engine::LoopType::Yoyo);
    } else {
      engine::TweenLocalHeight(*spikes, kSunkHeight, kStrokeTime);
    }
  }
  if (col) col->setEnabled(on);
}

REFLECT_TYPE(Spikes, Trap) {
  using M = Spikes;
  t.field("spikes", &M::spikes);
  t.field("col", &M::col);
  t.field("up", &M::up);
}
