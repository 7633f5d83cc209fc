#pragma once
// The transforms that changed since a system last looked, for a system that keeps its own copy
// of a few transforms (physics: where its colliders are) and would rather not look at every one
// of them each step. A watched transform is listed once, at its first change after the last
// Take: its own move or scale, a move above it, a new parent, or Touch.
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace engine {

class Transform;

class TransformWatch {
 public:
  TransformWatch() = default;
  TransformWatch(const TransformWatch&) = delete;
  TransformWatch& operator=(const TransformWatch&) = delete;
  ~TransformWatch();

  // Counted: one Watch for every thing kept in step with `t`, one Unwatch when it goes (also
  // after `t` itself went: a destroyed transform is forgotten, and Unwatch never reads it). A
  // transform is watched by one list at a time.
  void Watch(Transform& t);
  void Unwatch(Transform& t);
  // Lists `t` (when watched) although it did not move: something kept with it changed.
  static void Touch(Transform& t);

  bool empty() const { return listed_.empty(); }
  // Hands the listed transforms over (into `out`, cleared first) and starts a new list.
  void Take(std::vector<Transform*>& out);

 private:
  friend class Transform;
  void List(Transform& t);
  // Stops watching `t` however many things were kept with it (it is going away).
  void Release(Transform& t);

  std::vector<Transform*> listed_;
  std::unordered_map<const Transform*, uint32_t> watchers_;
};

}  // namespace engine
