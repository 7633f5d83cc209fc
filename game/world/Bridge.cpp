/*
 * Opens or collapses a bridge, at once or after a wait. Both ways write the target scale and the
 * unlocked flag of the planks' AluBridgeAnimation, but only the immediate one also sets the plank
 * scale itself, the rope and the barrier.
 */
#include "world/Bridge.h"

#include "engine/content/ObjectCodecs.h"
#include "engine/reflect/Reflect.h"
#include "world/AluBridgeAnimation.h"

void Bridge::SetPartsActive(bool active) {
  const Vector3 scale = active ? Vector3(1.0f) : Vector3(0.0f);
  for (auto& part : parts) {
    if (!part) continue;
    part->setLocalScale(scale);
    if (auto* anim = part->GetComponent<AluBridgeAnimation>()) {
      anim->newScale = scale;
      // The flag is only ever raised here; collapsing the bridge leaves it as it was.
      if (active) anim->unlocked = true;
    }
  }
  if (limits) limits->SetActive(!active);
  // A collapsed rope keeps its length axis so that it grows back along it.
  if (rope) rope->setLocalScale(active ? Vector3(1.0f) : Vector3(0.0f, 0.0f, 1.0f));
}

void Bridge::UnlockParts() {
  // The timer tests this Ref, so a bridge destroyed during the two seconds is left alone.
  Ref<Bridge> self(this);
  world().tweens().Timer(kUnlockDelay, [self] {
    if (!self) return;
    for (auto& part : self->parts) {
      if (!part) continue;
      if (auto* anim = part->GetComponent<AluBridgeAnimation>()) {
        anim->newScale = Vector3(1.0f);
        anim->unlocked = true;
      }
    }
  }).SetAlive([self] { return static_cast<bool>(self); });
}

REFLECT_TYPE(Bridge, Behaviour) {
  t.field("parts", &Bridge::parts);
  t.field("rope", &Bridge::rope);
  t.field("limits", &Bridge::limits);
  t.method("UnlockParts", &Bridge::UnlockParts);
  t.method("SetPartsActive", &Bridge::SetPartsActive);
}
