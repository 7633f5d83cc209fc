/*
 * Collects changed transforms, each at most once, using the transform's own listed_ flag as the
 * guard. List sets the flag, Take clears it as it hands the list over, and Release removes the
 * transform from both the list and the counts.
 */
#include "engine/core/TransformWatch.h"

#include <algorithm>

#include "engine/core/Transform.h"

namespace engine {

TransformWatch::~TransformWatch() {
  for (Transform* t : listed_) t->listed_ = false;
}

void TransformWatch::Watch(Transform& t) {
  t.watch_ = this;
  ++watchers_[&t];
}

void TransformWatch::Unwatch(Transform& t) {
  auto it = watchers_.find(&t);
  if (it == watchers_.end()) return;  // gone already
  if (--it->second == 0) Release(t);
}

void TransformWatch::Touch(Transform& t) {
  if (t.watch_ && !t.listed_) t.watch_->List(t);
}

// Swapping leaves `out`'s old capacity to the next list, so a caller that reuses one vector saves
// allocations.
void TransformWatch::Take(std::vector<Transform*>& out) {
  out.clear();
  out.swap(listed_);
  for (Transform* t : out) t->listed_ = false;
}

void TransformWatch::List(Transform& t) {
  t.listed_ = true;
  listed_.push_back(&t);
}

void TransformWatch::Release(Transform& t) {
  if (t.listed_) listed_.erase(std::remove(listed_.begin(), listed_.end(), &t), listed_.end());
  t.listed_ = false;
  t.watch_ = nullptr;
  watchers_.erase(&t);
}

}  // namespace engine
