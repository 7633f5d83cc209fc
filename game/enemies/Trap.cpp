#include "enemies/Trap.h"

#include "engine/content/ObjectCodecs.h"
#include "engine/reflect/Reflect.h"
#include "engine/run/TweenRunner.h"

void Trap::Activate(bool on) {
  // Every request completes in turn; the last to complete decides.
  Ref<Trap> self(this);
  world()
      .tweens()
      .Timer(startDelay, [self, on] {
        if (self) self->active = on;
      })
      .SetAlive([self] { return static_cast<bool>(self); });
}

engine::Tween Trap::TweenLocalHeight(SceneObject& object, float to, float duration) {
  Ref<SceneObject> target(object);
  return object.world()
      .tweens()
      .Float(
          object.instanceId(), [target] { return target ? target->transform().localPosition().y : 0.0f; },
          [target](float y) {
            if (!target) return;
            Vector3 p = target->transform().localPosition();
            p.y = y;
            target->transform().setLocalPosition(p);
          },
          to, duration)
      .SetAlive([target] { return static_cast<bool>(target); });
}

REFLECT_TYPE(Trap, Behaviour) {
  using M = Trap;
  t.field("active", &M::active);
  t.field("startDelay", &M::startDelay);
  t.method("ActivateTrap", &M::ActivateTrap);
  t.method("DesactivateTrap", &M::DesactivateTrap);
}
