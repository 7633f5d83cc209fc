/*
 * Turns the animator's current state and normalized time into the image's alpha, once in Awake and
 * again in each LateUpdate. No coverage is stored between frames, so the alpha follows the
 * animator directly.
 */
#include "core/ScreenTransition.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/content/ObjectCodecs.h"
#include "engine/reflect/Reflect.h"
#include "engine/ui/Image.h"

void ScreenTransition::Awake() {
  if (!animator) animator = GetComponent<engine::Animator>();
  if (!image) image = GetComponent<engine::Image>();
  Apply(Coverage());
}

// After the animators have moved this frame, so the image shows the state they are in now.
void ScreenTransition::LateUpdate() { Apply(Coverage()); }

float ScreenTransition::Coverage() {
  engine::Animator* anim = animator.get();
  // Without an animator or a controller the view counts as open.
  if (!anim || !anim->controller) return 0.0f;
  const std::string state = anim->GetCurrentStateName(0);
  // Normalized time can run past 1 when a state has played through. A time of 0.25 gives 0.25
  // while covering and 0.75 while uncovering.
  const float t = std::clamp(anim->GetNormalizedTime(0), 0.0f, 1.0f);
  if (state == kCoveringState) return t;
  if (state == kCoveredState) return 1.0f;
  if (state == kUncoveringState) return 1.0f - t;
  return 0.0f;
}

void ScreenTransition::Apply(float coverage) {
  if (image) image->color.a = coverage;
}

REFLECT_TYPE(ScreenTransition, Behaviour) {
  t.field("animator", &ScreenTransition::animator);
  t.field("image", &ScreenTransition::image);
}
