#pragma once
// Inside engine/core only: the World's lifecycle machinery. It runs Awake/OnEnable/Start/
// OnDisable/OnDestroy in the order docs/architecture.md writes down, keeps one list per frame
// hook with the live components that override it, and carries out destruction. Game code
// reaches all of this through SceneObject, Component and World.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/object/Ref.h"

namespace engine {

class Component;
class Object;
class SceneObject;
class World;

class Lifecycle {
 public:
  enum ListKind { kUpdateList = 0, kFixedList = 1, kLateList = 2 };

  explicit Lifecycle(World& world) : world_(world) {}

  // Holds Awake/OnEnable back while a scene or prefab is being built; Resume runs them in order.
  void SuspendAwake() { ++awakeSuspended_; }
  void ResumeAwake();

  // Brings a component's hooks in line with its object's activity and its enabled flag.
  void Refresh(Component& c);
  // An object's activeInHierarchy flipped: every component of its subtree follows.
  void ActivityChanged(SceneObject& root, bool nowActive);

  // ---- frame ----
  void RunPendingStarts();
  // Calls fn for each component of the list; those added meanwhile wait for the next pass.
  template <class Fn>
  void RunList(ListKind k, Fn&& fn) {
    ++iterating_[k];
    const size_t n = lists_[k].size();
    for (size_t i = 0; i < n; ++i) {
      Component* c = lists_[k][i];
      if (c) fn(*c);
    }
    --iterating_[k];
    CompactList(k);
  }
  size_t listSize(ListKind k) const { return lists_[k].size(); }

  // ---- destruction ----
  void QueueDestroy(Object& target, float due);
  // Carries out the destroys that are due (those OnDestroy asks for and are due too).
  void ProcessDestroys(float now);
  void DestroyTree(SceneObject& root, bool runHooks);
  void DestroyComponent(Component& c, bool runHooks);

 private:
  void GoLive(Component& c);
  void GoDormant(Component& c);
  void AddToLists(Component& c);
  void AddToList(Component& c, ListKind k);
  void RemoveFromList(Component& c, ListKind k);
  void RemoveFromLists(Component& c);
  void CompactList(ListKind k);
  void Forget(Component& c);

  World& world_;
  std::vector<Component*> lists_[3];
  bool listHoles_[3] = {false, false, false};
  int iterating_[3] = {0, 0, 0};
  std::vector<Ref<Component>> pendingStart_;
  int awakeSuspended_ = 0;
  std::vector<Ref<Component>> pendingAwake_;
  struct PendingDestroy {
    Ref<Object> target;
    float due;
  };
  std::vector<PendingDestroy> pendingDestroy_;
};

}  // namespace engine
