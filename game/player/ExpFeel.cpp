/*
 * Plays one pooled experience text through two chained tweens, first a pop in scale and then a
 * rise with a fade. Both tweens use the object's id, so one kill clears whichever is running. The
 * text is projected from its world position again on each step, which keeps it on its spot as the
 * camera moves. Being inactive is what marks it as free for the pool.
 */
#include "player/ExpFeel.h"

#include <string>

#include "devtools/VelmoUtilities.h"
#include "engine/content/ObjectCodecs.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

REFLECT_TYPE(ExpFeel, CachedRectTransformAndTransform) {
  t.field("tmp", &ExpFeel::tmp);
  t.field("rt", &ExpFeel::rt);
}

void ExpFeel::Awake() {
  if (!tmp) tmp = GetComponentInChildren<engine::Text>(true);
  if (!rt) rt = MyRectTransform();
  // A pooled text waits inactive. When Activate wakes it for the first time, it stays on.
  if (!activating_) sceneObject().SetActive(false);
}

Vector2 ExpFeel::Project(const Vector3& worldPosition) const {
  return Velmo::Tools::VelmoUtilities::WorldToCanvasPosition(worldPosition, engine::Camera::main(),
                                                              rt ? rt->parent() : nullptr);
}

void ExpFeel::Place(const Vector2& canvasPosition) {
  if (!rt) return;
  // Only x and y come from the projection; z keeps its value.
  rt->setLocalPosition(Vector3(canvasPosition, rt->localPosition().z));
}

void ExpFeel::SetAlpha(float alpha) {
  if (tmp) tmp->color = Color(1.0f, 1.0f, 1.0f, alpha);
}

void ExpFeel::Activate(int amount, Vector3 worldPosition) {
  // The first activation can run Awake inside SetActive. The flag is up just for that call, so
  // that Awake does not switch the object off again.
  activating_ = true;
  sceneObject().SetActive(true);
  activating_ = false;

  Place(Project(worldPosition));
  if (tmp) tmp->text = "+" + std::to_string(amount) + "xp";
  SetAlpha(1.0f);

  auto& tweens = world().tweens();
  const uint64_t id = sceneObject().instanceId();
  // Leftover tweens from an earlier use would go on writing scale, position and alpha over the new
  // ones.
  tweens.Kill(id);
  Ref<ExpFeel> self(this);
  auto alive = [self] { return static_cast<bool>(self); };
  Transform& me = transform();
  // The pop returns to the scale it started from, so the start must be exactly 1.
  me.setLocalScale(Vector3(1.0f));

  auto getScale = [self] { return self ? self->transform().localScale() : Vector3(1.0f); };
  auto setScale = [self](Vector3 s) {
    if (self) self->transform().setLocalScale(s);
  };
  // Pop: grow and shrink back, staying on the spot while the camera moves.
  tweens.Vec3(id, getScale, setScale, Vector3(kPopScale), kPopTime)
      .SetEase(Ease::OutQuad)
      .SetLoops(2, engine::LoopType::Yoyo)
      .SetAlive(alive)
      .OnUpdate([self, worldPosition] {
        // The pop grows for 0.25 seconds and shrinks for 0.25; with the fade of 1.5 the text is
        // busy for about 2 seconds.
        if (self) self->Place(self->Project(worldPosition));
      })
      .OnComplete([self, worldPosition, id] {
        if (!self) return;
        // Rise and fade, then back to the pool.
        self->world()
            .tweens()
            .Value(id, 0.0f, 1.0f, kFadeTime,
                   [self, worldPosition](float v) {
                     if (!self) return;
                     // Halfway through, at 0.5, the text is half transparent and 30 canvas units
                     // above its spot.
                     self->SetAlpha(1.0f - v);
                     self->Place(self->Project(worldPosition) + Vector2(0.0f, kRise * v));
                   })
            .SetAlive([self] { return static_cast<bool>(self); })
            .OnComplete([self] {
              if (self) self->sceneObject().SetActive(false);
            });
      });
}
