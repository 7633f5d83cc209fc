/*
 * Holds a list of raw animator pointers and runs one evaluation pass over it per frame, raising a
 * flag during the pass so that a removal blanks its slot instead of shifting the ones still to be
 * visited.
 */
#include "engine/anim/AnimatorSystem.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/run/Time.h"

namespace engine {

AnimatorSystem::AnimatorSystem(World&) {}

void AnimatorSystem::Add(Animator& animator) {
  if (std::find(animators_.begin(), animators_.end(), &animator) == animators_.end())
    animators_.push_back(&animator);
}

void AnimatorSystem::Remove(Animator& animator) {
  auto it = std::find(animators_.begin(), animators_.end(), &animator);
  if (it == animators_.end()) return;
  if (iterating_)
    *it = nullptr;  // a clip event switched an animator off mid-pass
  else
    animators_.erase(it);
}

// Counts only the filled slots, so the answer is also right in the middle of a pass.
size_t AnimatorSystem::animatorCount() const {
  return static_cast<size_t>(std::count_if(animators_.begin(), animators_.end(), [](Animator* a) { return a; }));
}

void AnimatorSystem::AfterUpdate() {
  iterating_ = true;
  // Animators enabled by a clip event during the pass start moving next frame.
  const size_t count = animators_.size();
  // Going by index keeps the loop valid when Add grows the vector during the pass and moves its
  // storage.
  for (size_t i = 0; i < count; ++i) {
    Animator* a = animators_[i];
    if (!a) continue;
    a->Evaluate(a->updateMode == AnimatorUpdateMode::UnscaledTime ? Time::unscaledDeltaTime : Time::deltaTime);
  }
  iterating_ = false;
  animators_.erase(std::remove(animators_.begin(), animators_.end(), nullptr), animators_.end());
}

void AnimatorSystem::OnWorldTeardown() {
  animators_.clear();
  warned_.clear();
}

}  // namespace engine
