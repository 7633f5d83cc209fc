/*
 * Eases a plank's scale toward newScale once it is unlocked; contact with an object tagged Player
 * moves that target to 0.9 and back to 1.
 */
#include "world/AluBridgeAnimation.h"

#include "engine/physics/Collider.h"
#include "engine/reflect/Reflect.h"

void AluBridgeAnimation::Update() {
  if (!unlocked || transform().localScale() == newScale) return;
  // refVel carries the speed from frame to frame, so a changed target bends the motion instead of
  // restarting it.
  transform().setLocalScale(engine::SmoothDamp(transform().localScale(), newScale, refVel, kSmoothTime));
}

void AluBridgeAnimation::OnTriggerEnter(engine::Collider& other) {
  if (other.sceneObject().CompareTag("Player")) newScale = Vector3(kDippedScale);
}

void AluBridgeAnimation::OnTriggerExit(engine::Collider& other) {
  if (other.sceneObject().CompareTag("Player")) newScale = Vector3(1.0f);
}

REFLECT_TYPE(AluBridgeAnimation, Behaviour) {
  t.field("newScale", &AluBridgeAnimation::newScale);
  t.field("refVel", &AluBridgeAnimation::refVel);
  t.field("unlocked", &AluBridgeAnimation::unlocked);
  t.method("SetUnlocked", &AluBridgeAnimation::SetUnlocked);
}
