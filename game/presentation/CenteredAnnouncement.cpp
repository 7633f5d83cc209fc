/*
 * Shows one text at a time through a chain of tweens. Announce kills the tweens running on the
 * object, sets the text and colour, then scales it up and back; the end of that pop starts a
 * delayed fade to zero alpha. Both stages run under the object's id, so the next Kill reaches
 * whichever one is active. Awake registers the object, and Instance searches the world when
 * nothing is registered.
 */
#include "presentation/CenteredAnnouncement.h"

#include "engine/content/ObjectCodecs.h"
#include "engine/core/TransformTweens.h"
#include "engine/reflect/Reflect.h"
#include "engine/ui/Text.h"

CenteredAnnouncement* CenteredAnnouncement::Instance() {
  if (!instance)
    if (World* w = World::Current()) instance = w->FindFirst<CenteredAnnouncement>();
  return instance;
}

void CenteredAnnouncement::Awake() {
  instance = this;
  tmp = Ref<engine::Text>(GetComponent<engine::Text>());
  if (tmp) tmp->color = Color(0.0f, 0.0f, 0.0f, 0.0f);
}

void CenteredAnnouncement::OnDestroy() {
  // Only the registered object clears the pointer, so the end of another one leaves the current
  // registration alone.
  if (instance == this) instance = nullptr;
}

void CenteredAnnouncement::Announce(const std::string& text, float time, Color color) {
  SceneObject& self = sceneObject();
  world().tweens().Kill(self.instanceId());
  // A pop cut short leaves the scale anywhere between 1 and kPopScale, so it goes back to 1 before
  // the next pop starts from it.
  transform().setLocalScale(Vector3(1.0f));
  if (!tmp) return;
  tmp->text = text;
  tmp->color = color;
  Ref<engine::Text> label = tmp;
  const uint64_t id = self.instanceId();
  auto& tweens = world().tweens();
  // Two yoyo loops go from 1 to 1.3 in 0.15 s and back in another 0.15 s. With the 0.2 s hold the
  // fade begins 0.5 s after the call, so a `time` of 1 clears the text at about 1.5 s.
  engine::TweenLocalScale(self, Vector3(kPopScale), kPopTime)
      .SetEase(Ease::OutQuad)
      .SetLoops(2, engine::LoopType::Yoyo)
      .OnComplete([&tweens, id, label, color, time] {
        if (!label) return;
        Color clear = color;
        clear.a = 0.0f;
        tweens
            .Rgba(
                id, [label] { return label ? label->color : Color(); },
                [label](Color c) {
                  if (label) label->color = c;
                },
                clear, time)
            .SetDelay(kHoldTime)
            .SetAlive([label] { return static_cast<bool>(label); });
      });
}

ENGINE_STATIC_RESET(CenteredAnnouncement) { CenteredAnnouncement::instance = nullptr; }

REFLECT_TYPE(CenteredAnnouncement, Behaviour) {
  t.field("tmp", &CenteredAnnouncement::tmp);
  t.staticField("instance", &CenteredAnnouncement::instance);
}
