/*
 * Plays a pop and a later shrink as a chain of tweens on the image's object. ResetAnim sets zero
 * scale and the starting tilt, StartAnimation grows the image while turning it upright, and its
 * completion calls EndAnimation. That shrinks the image after a pause and ends in ResetAnim, which
 * brings the tilt back for the next run. Without an image each of these steps returns at once.
 */
#include "presentation/CheerText.h"

#include "engine/content/ObjectCodecs.h"
#include "engine/core/TransformTweens.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Image.h"

void CheerText::Awake() { ResetAnim(); }

void CheerText::ResetAnim() {
  if (!image) return;
  image->transform().setLocalScale(Vector3(0.0f));
  image->transform().setLocalEulerAngles(Vector3(0.0f, 0.0f, initialRot));
}

void CheerText::StartAnimation() {
  if (!image) return;
  // With no sprites listed the image keeps the one it has.
  if (!sprites.empty()) image->sprite = sprites[static_cast<size_t>(Random::Range(0, static_cast<int>(sprites.size())))];
  SceneObject& shown = image->sceneObject();
  // Turns by minus the present tilt: from 45 degrees the change is -45, which ends at 0. This
  // counts on ResetAnim having set the tilt beforehand.
  engine::TweenLocalEulerBy(shown, Vector3(0.0f, 0.0f, -image->transform().localEulerAngles().z), animLength);
  // The tween can outlast this component, so the callback holds a Ref and tests it before the
  // call.
  Ref<CheerText> self(this);
  engine::TweenLocalScale(shown, Vector3(animScale, animScale, 0.0f), animLength)
      .SetEase(Ease::OutBack)
      .OnComplete([self] {
        if (self) self->EndAnimation();
      });
  if (particle) particle->Play();
}

void CheerText::EndAnimation() {
  if (!image) return;
  Ref<CheerText> self(this);
  engine::TweenLocalScale(image->sceneObject(), Vector3(0.0f), animLength)
      .SetDelay(animDelay)
      .SetEase(Ease::InBack)
      .OnComplete([self] {
        if (self) self->ResetAnim();
      });
}

REFLECT_TYPE(CheerText, Behaviour) {
  t.field("particle", &CheerText::particle);
  t.field("image", &CheerText::image);
  t.field("sprites", &CheerText::sprites);
  t.field("initialRot", &CheerText::initialRot);
  t.field("animScale", &CheerText::animScale);
  t.field("animLength", &CheerText::animLength);
  t.field("animDelay", &CheerText::animDelay);
  t.method("StartAnimation", &CheerText::StartAnimation);
  t.method("ResetAnim", &CheerText::ResetAnim);
}
