/*
 * Shows one of three forms of a floating text: gain, failure or relic. Each form's entry method
 * chooses the visible parts, calls Rise to grow and lift the object, and schedules its closing
 * method by name. The closing methods share Close, which shrinks the object, returns it to
 * startPos and then runs a form-specific step that restores the parts. Start must have run first,
 * because it records startPos and sets the zero scale the growth begins from.
 */
#include "presentation/RwrdTxtScript.h"

#include "engine/content/ObjectCodecs.h"
#include "engine/core/TransformTweens.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace {

template <class T>
void Show(const Ref<T>& part, bool on) {
  // Switches the whole object the part sits on; an empty reference is passed over.
  if (part) part->sceneObject().SetActive(on);
}

void ShowGain(RwrdTxtScript& r, bool on) {
  Show(r.rend, on);
  Show(r.text, on);
}

}  // namespace

void RwrdTxtScript::Start() {
  transform().setEulerAngles(initialRotation);
  transform().setLocalScale(Vector3(0.0f));
  startPos = transform().localPosition();
}

bool RwrdTxtScript::IsAnimating() const { return world().tweens().IsTweening(sceneObject().instanceId()); }

void RwrdTxtScript::Rise(float riseTime) {
  SceneObject& self = sceneObject();
  engine::TweenLocalScale(self, Vector3(1.0f), kGrowTime).SetEase(Ease::OutQuad);
  Ref<SceneObject> target(self);
  // The goal is relative to the height at the time of the call: from y = 1 the text rises to 3.5.
  const float top = transform().position().y + kRise;
  engine::Tween rise = world().tweens().Float(
          self.instanceId(), [target] { return target ? target->transform().position().y : 0.0f; },
          [target](float y) {
            if (!target) return;
            // The position is read afresh at each step and only y is replaced, so x and z keep
            // whatever else has moved them.
            Vector3 p = target->transform().position();
            p.y = y;
            target->transform().setPosition(p);
          },
          top, riseTime);
  rise.SetAlive([target] { return static_cast<bool>(target); });
  // Without an authored curve the rise slows to a stop.
  if (curve.keys.empty()) rise.SetEase(Ease::OutQuad);
  else rise.SetCurve(curve);
}

// `restore` is a plain function pointer, so the lambdas given to it cannot capture and receive the
// object as an argument instead. It runs once the scale has reached zero, which keeps the swap of
// parts out of sight.
void RwrdTxtScript::Close(void (*restore)(RwrdTxtScript&)) {
  Ref<RwrdTxtScript> self(this);
  engine::TweenLocalScale(sceneObject(), Vector3(0.0f), kShrinkTime).OnComplete([self, restore] {
    if (!self) return;
    self->transform().setLocalPosition(self->startPos);
    restore(*self);
  });
}

void RwrdTxtScript::AnimateIn(const std::string& _text, engine::Sprite* _icon) {
  Show(relic, false);
  if (rend) rend->sprite = _icon;
  if (text) text->text = _text;
  Rise(kGainRiseTime);
  // The close begins at 0.5 s, just as the rise is due to end, and the shrink takes 0.2 s more:
  // about 0.7 s in all.
  Invoke("AnimateOut", kGainShownTime);
}

void RwrdTxtScript::FailIn(engine::Sprite* _spr) {
  // A failure replaces whatever the text was showing, its pending close included.
  world().tweens().Kill(sceneObject().instanceId());
  // Scheduled calls are cancelled apart from the tweens. If a gain was shown 0.3 s ago, its
  // AnimateOut is due in 0.2 s and would shrink this failure long before its own 0.65 s are over.
  CancelInvoke("AnimateOut");
  CancelInvoke("RelicOut");
  CancelInvoke("FailOut");
  if (failRend) failRend->sprite = _spr;
  ShowGain(*this, false);
  Show(relic, false);
  if (fail) fail->SetActive(true);
  Rise(kFailRiseTime);
  Invoke("FailOut", kFailShownTime);
}

void RwrdTxtScript::RelicIn(const std::string& _text) {
  if (relic) relic->text = _text;
  ShowGain(*this, false);
  Show(relic, true);
  Rise(kRelicRiseTime);
  Invoke("RelicOut", kRelicShownTime);
}

void RwrdTxtScript::AnimateOut() {
  Close([](RwrdTxtScript&) {});
}

void RwrdTxtScript::FailOut() {
  Close([](RwrdTxtScript& r) {
    // The gain parts are the resting state: AnimateIn fills in the sprite and text but does not
    // switch their objects on, so it relies on this step after a failure or a relic.
    ShowGain(r, true);
    if (r.fail) r.fail->SetActive(false);
  });
}

void RwrdTxtScript::RelicOut() {
  Close([](RwrdTxtScript& r) {
    ShowGain(r, true);
    Show(r.relic, false);
  });
}

void RwrdTxtScript::ResetRwrdText() {
  world().tweens().Kill(sceneObject().instanceId());
  ShowGain(*this, false);
  if (fail) fail->SetActive(false);
  Show(relic, false);
}

// The closing methods are registered under the same names that Invoke and CancelInvoke use above;
// rename them together.
REFLECT_TYPE(RwrdTxtScript, Behaviour) {
  t.field("text", &RwrdTxtScript::text);
  t.field("rend", &RwrdTxtScript::rend);
  t.field("failRend", &RwrdTxtScript::failRend);
  t.field("fail", &RwrdTxtScript::fail);
  t.field("relic", &RwrdTxtScript::relic);
  t.field("curve", &RwrdTxtScript::curve);
  t.field("initialRotation", &RwrdTxtScript::initialRotation);
  t.method("FailIn", &RwrdTxtScript::FailIn);
  t.method("RelicIn", &RwrdTxtScript::RelicIn);
  t.method("ResetRwrdText", &RwrdTxtScript::ResetRwrdText);
  t.method("AnimateOut", &RwrdTxtScript::AnimateOut);
  t.method("FailOut", &RwrdTxtScript::FailOut);
  t.method("RelicOut", &RwrdTxtScript::RelicOut);
}
