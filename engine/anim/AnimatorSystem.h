#pragma once
// Advances every enabled Animator once a frame, after Update, routines and delayed calls, by the
// frame's game time (or real time for animators that ask for it). Keeps the "warn once" memory
// of the animators, so a hundred enemies with the same stale name log it once.
#include <string>
#include <unordered_set>
#include <vector>

#include "engine/core/WorldSystem.h"

namespace engine {

class Animator;
class World;

class AnimatorSystem : public WorldSystem {
 public:
  explicit AnimatorSystem(World& world);

  void AfterUpdate() override;
  void OnWorldTeardown() override;

  void Add(Animator& animator);
  void Remove(Animator& animator);
  size_t animatorCount() const;

  // True the first time a key is seen.
  bool FirstTime(const std::string& key) { return warned_.insert(key).second; }

 private:
  std::vector<Animator*> animators_;  // null slots are compacted after the frame's pass
  bool iterating_ = false;
  std::unordered_set<std::string> warned_;
};

}  // namespace engine
