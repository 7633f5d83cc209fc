/*
 * Shows one text and icon row that pops in and out by scaling its own object. It starts at zero
 * scale and stays unseen until AnimateIn; both animations first end the object's earlier tweens.
 */
#include "buildings/NeedInfo.h"
#include "engine/content/ObjectCodecs.h"
#include "engine/core/TransformTweens.h"
#include "engine/reflect/Reflect.h"

#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace {

engine::Tween ScaleRow(SceneObject& obj, const Vector3& to, float duration) {
  return engine::TweenLocalScale(obj, to, duration);
}

}  // namespace

void NeedInfo::Start() { transform().setLocalScale(Vector3(0.0f)); }

void NeedInfo::SetText(const std::string& _text) {
  if (infoText) infoText->text = _text;
}

void NeedInfo::SetIcon(engine::Sprite* _spr) {
  if (rend) rend->sprite = _spr;
}

void NeedInfo::AnimateIn(float _delay, float _yPos) {
  // Without this, an earlier shrink could still be running and pull against the new growth.
  world().tweens().Kill(sceneObject().instanceId());
  transform().setLocalScale(Vector3(0.0f));
  ScaleRow(sceneObject(), Vector3(1.0f), kAnimateTime).SetEase(Ease::OutBack).SetDelay(_delay);
  Vector3 p = transform().localPosition();
  // Only the height changes; x and z stay as authored.
  p.y = _yPos;
  transform().setLocalPosition(p);
}

void NeedInfo::AnimateOut() {
  world().tweens().Kill(sceneObject().instanceId());
  ScaleRow(sceneObject(), Vector3(0.0f), kAnimateTime).SetEase(Ease::OutQuad);
}

REFLECT_TYPE(NeedInfo, Behaviour) {
  t.field("infoText", &NeedInfo::infoText);
  t.field("rend", &NeedInfo::rend);
}
