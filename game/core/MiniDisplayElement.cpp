#include "core/MiniDisplayElement.h"

#include "engine/content/ObjectCodecs.h"
#include "engine/reflect/Reflect.h"
#include "engine/ui/LayoutRebuilder.h"

engine::RectTransform* MiniDisplayElement::Pivot() {
  if (!rectPivot) rectPivot = dynamic_cast<engine::RectTransform*>(&transform());
  return rectPivot.get();
}

void MiniDisplayElement::Awake() {
  // Hidden from the moment the row exists, so an amount that arrives before the row's first
  // frame still brings it in, and the first frame does not hide a row that is already shown.
  if (engine::RectTransform* pivot = Pivot()) pivot->setLocalScale(Vector3(0.0f));
}

void MiniDisplayElement::Start() {
  Pivot();
  if (Transform* parent = transform().parent())
    _vertLayoutGroup = parent->sceneObject().GetComponentInParent<engine::VerticalLayoutGroup>();
}

void MiniDisplayElement::Update() {
  if (!updateCanvas || !_vertLayoutGroup) return;
  if (engine::RectTransform* group = _vertLayoutGroup->rectTransform())
    engine::LayoutRebuilder::ForceRebuildLayoutImmediate(*group);
}

void MiniDisplayElement::SetText(int value) {
  if (text) text->text = std::to_string(value);
}

void MiniDisplayElement::InitializeElement(int newValue, engine::Sprite* sprite) {
  if (image) image->spriteName = sprite ? sprite->assetPath() : std::string();
  SetText(newValue);
  // A row built for an amount already held is shown as it is, without its entrance.
  if (newValue >= 1)
    if (engine::RectTransform* pivot = Pivot()) pivot->setLocalScale(Vector3(1.0f));
}

void MiniDisplayElement::SettleAfter(float seconds) {
  Ref<MiniDisplayElement> self(this);
  world()
      .tweens()
      .Timer(seconds, [self] {
        if (self) self->updateCanvas = false;
      })
      .SetAlive([self] { return static_cast<bool>(self); });
}

void MiniDisplayElement::UpdateElement(int newValue) {
  engine::RectTransform* pivot = Pivot();
  updateCanvas = true;
  const float scaleX = pivot ? pivot->localScale().x : 0.0f;

  if (newValue <= 0) {
    if (scaleX > 0.0f && feelOut) feelOut->PlayFeedbacks();
    SettleAfter(kOutSettleTime);
    SetText(newValue);
    return;
  }

  if (scaleX < 1.0f && feelIn) feelIn->PlayFeedbacks();
  SettleAfter(kInSettleTime);
  if (!textContainer) {
    SetText(newValue);
    return;
  }
  engine::TweenRunner& tweens = world().tweens();
  const uint64_t punched = textContainer->instanceId();
  // A change during a punch only rewrites the amount.
  if (tweens.IsTweening(punched)) {
    SetText(newValue);
    return;
  }
  Ref<engine::RectTransform> holder = textContainer;
  engine::Tween punch = tweens
                            .Vec3(punched, [holder] { return holder->localScale(); },
                                  [holder](Vector3 s) { holder->setLocalScale(s); },
                                  textContainer->localScale() * kPunchScale, kPunchTime)
                            .SetAlive([holder] { return static_cast<bool>(holder); })
                            .OnComplete([holder] {
                              if (holder) holder->setLocalScale(Vector3(1.0f));
                            });
  if (!curve.keys.empty()) punch.SetCurve(curve);
  SetText(newValue);
}

void MiniDisplayElement::SetParent(engine::RectTransform* parent) {
  engine::RectTransform* pivot = Pivot();
  if (!pivot || !parent || pivot->parent() == parent) return;
  // Local values are kept: a hidden row has no world scale to keep.
  pivot->SetParent(parent, false);
}

REFLECT_TYPE(MiniDisplayElement, Behaviour) {
  t.field("text", &MiniDisplayElement::text);
  t.field("image", &MiniDisplayElement::image);
  t.field("rectPivot", &MiniDisplayElement::rectPivot);
  t.field("textContainer", &MiniDisplayElement::textContainer);
  t.field("feelIn", &MiniDisplayElement::feelIn);
  t.field("feelOut", &MiniDisplayElement::feelOut);
  t.field("curve", &MiniDisplayElement::curve);
  t.field("updateCanvas", &MiniDisplayElement::updateCanvas);
  t.method("UpdateElement", &MiniDisplayElement::UpdateElement);
}
