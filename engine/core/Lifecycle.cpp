/*
 * Moves components between waiting, live and destroyed, and calls their hooks at each step.
 * Refresh is the hub: it compares a component's state with its object's activity, runs Awake once,
 * then hands over to GoLive or GoDormant. A component that goes live for the first time waits in
 * pendingStart_, and RunPendingStarts calls Start before putting it into the per-frame lists.
 * Hooks can re-enter this code, so state flags are set before a hook is called and queues are
 * walked by index.
 */
#include "engine/core/Lifecycle.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/run/DelayedCalls.h"
#include "engine/run/RoutineScheduler.h"
#include "engine/run/TweenRunner.h"

namespace engine {

// ---------------------------------------------------------------- awake and enable

void Lifecycle::ResumeAwake() {
  // Suspends nest: after two SuspendAwake calls the first resume only lowers the count to 1, and
  // the second drains the queue.
  if (awakeSuspended_ == 0 || --awakeSuspended_ > 0) return;
  // Awake and OnEnable run per component in creation order; a hook may create more objects.
  for (size_t i = 0; i < pendingAwake_.size(); ++i) {
    Component* c = pendingAwake_[i].get();
    if (c) Refresh(*c);
  }
  pendingAwake_.clear();
}

void Lifecycle::Refresh(Component& c) {
  if (c.life_.destroying) return;
  SceneObject& so = *c.owner_;
  // A component that has never woken stays that way here; its Awake waits until the object is
  // active.
  if (!so.activeInHierarchy_ || so.destroying_) {
    if (c.life_.live) GoDormant(c);
    return;
  }
  if (!c.life_.awoken) {
    if (so.scene_ && so.scene_->held_) {
      so.scene_->heldAwake_.emplace_back(&c);
      return;
    }
    if (awakeSuspended_ > 0) {
      pendingAwake_.emplace_back(&c);
      return;
    }
    // Set before the call so that a Refresh from inside Awake cannot run Awake twice.
    c.life_.awoken = true;
    if (c.hookMask() & kHookAwake) c.Awake();
    // Awake may switch its own object off; OnEnable then waits for a later Refresh.
    if (!c.alive() || c.life_.destroying || !so.activeInHierarchy_) return;
  }
  if (c.enabled_ && !c.life_.live)
    GoLive(c);
  else if (!c.enabled_ && c.life_.live)
    GoDormant(c);
}

// Start is owed until it has run once; after that, going live leads straight to the lists. The
// pendingStart flag prevents duplicates: enable, disable, enable before the next pass leaves one
// queue entry.
void Lifecycle::GoLive(Component& c) {
  c.life_.live = true;
  if (c.life_.started) {
    AddToLists(c);
  } else if (!c.life_.pendingStart) {
    c.life_.pendingStart = true;
    pendingStart_.emplace_back(&c);
  }
  if (c.hookMask() & kHookOnEnable) c.OnEnable();
}

// An entry in pendingStart_ stays behind; RunPendingStarts skips it if the component is still not
// live by then.
void Lifecycle::GoDormant(Component& c) {
  c.life_.live = false;
  RemoveFromLists(c);
  if (c.hookMask() & kHookOnDisable) c.OnDisable();
}

void Lifecycle::ActivityChanged(SceneObject& root, bool nowActive) {
  // Collect first: hooks may reshape the hierarchy while we walk it.
  std::vector<Ref<SceneObject>> subtree;
  std::vector<SceneObject*> stack{&root};
  while (!stack.empty()) {
    SceneObject* o = stack.back();
    stack.pop_back();
    subtree.emplace_back(o);
    const auto& kids = o->transform().children();
    // Pushed in reverse so that the stack pops siblings in their own order: of children A and B, A
    // and its subtree come out first.
    for (auto it = kids.rbegin(); it != kids.rend(); ++it) stack.push_back(&(*it)->sceneObject());
  }
  for (auto& ref : subtree) {
    SceneObject* o = ref.get();
    if (!o) continue;
    std::vector<Ref<Component>> comps;
    for (auto& c : o->components_) comps.emplace_back(c.get());
    for (auto& cref : comps) {
      Component* c = cref.get();
      if (!c) continue;
      // Deactivation stops routines even on components that were already dormant; Refresh alone
      // would leave them running.
      if (!nowActive) world_.routines().StopAll(c->instanceId());
      Refresh(*c);
    }
  }
}

// ---------------------------------------------------------------- hook lists

void Lifecycle::AddToLists(Component& c) {
  const uint32_t mask = c.hookMask();
  if (mask & kHookUpdate) AddToList(c, kUpdateList);
  if (mask & kHookFixedUpdate) AddToList(c, kFixedList);
  if (mask & kHookLateUpdate) AddToList(c, kLateList);
}

void Lifecycle::AddToList(Component& c, ListKind k) {
  int& slot = c.life_.listSlot[k];
  if (slot >= 0) return;
  slot = static_cast<int>(lists_[k].size());
  lists_[k].push_back(&c);
}

void Lifecycle::RemoveFromList(Component& c, ListKind k) {
  int& slot = c.life_.listSlot[k];
  if (slot < 0) return;
  lists_[k][static_cast<size_t>(slot)] = nullptr;
  slot = -1;
  listHoles_[k] = true;
}

void Lifecycle::RemoveFromLists(Component& c) {
  RemoveFromList(c, kUpdateList);
  RemoveFromList(c, kFixedList);
  RemoveFromList(c, kLateList);
}

void Lifecycle::CompactList(ListKind k) {
  // Removal leaves a hole while the list runs; the holes are closed after the pass.
  if (!listHoles_[k] || iterating_[k] > 0) return;
  auto& list = lists_[k];
  size_t w = 0;
  // Order is kept: A, hole, C becomes A, C, and C's slot goes from 2 to 1.
  for (size_t r = 0; r < list.size(); ++r) {
    if (!list[r]) continue;
    list[w] = list[r];
    list[w]->life_.listSlot[k] = static_cast<int>(w);
    ++w;
  }
  list.resize(w);
  listHoles_[k] = false;
}

void Lifecycle::RunPendingStarts() {
  // Start runs once, before the first Update, for components that are live at this point.
  // Components that become live during a Start are started in the same pass.
  for (size_t i = 0; i < pendingStart_.size(); ++i) {
    Component* c = pendingStart_[i].get();
    if (!c) continue;
    // Cleared even when Start is skipped below, so the next GoLive can queue the component again.
    c->life_.pendingStart = false;
    if (!c->life_.live || c->life_.started) continue;
    c->life_.started = true;
    if (c->hookMask() & kHookStart) c->Start();
    if (c->alive() && c->life_.live) AddToLists(*c);
  }
  pendingStart_.clear();
}

// ---------------------------------------------------------------- destruction

void Lifecycle::QueueDestroy(Object& target, float due) { pendingDestroy_.push_back({Ref<Object>(&target), due}); }

void Lifecycle::ProcessDestroys(float now) {
  // OnDestroy may destroy more; those due now are handled in the same pass.
  for (size_t i = 0; i < pendingDestroy_.size(); ++i) {
    // The small tolerance lets a destroy due at 2.0 run when now is 1.999995.
    if (pendingDestroy_[i].due > now + 1e-5f) continue;
    Object* o = pendingDestroy_[i].target.get();
    pendingDestroy_[i].target.reset();
    if (!o) continue;
    if (auto* so = dynamic_cast<SceneObject*>(o)) {
      if (!so->destroying_) DestroyTree(*so, true);
    } else if (auto* c = dynamic_cast<Component*>(o)) {
      DestroyComponent(*c, true);
    }
  }
  pendingDestroy_.erase(std::remove_if(pendingDestroy_.begin(), pendingDestroy_.end(),
                                       [](const PendingDestroy& p) { return !p.target; }),
                        pendingDestroy_.end());
}

void Lifecycle::Forget(Component& c) {
  RemoveFromLists(c);
  world_.routines().StopAll(c.instanceId());
  world_.delayedCalls().CancelAll(c.instanceId());
  world_.tweens().Kill(c.instanceId());
}

void Lifecycle::DestroyComponent(Component& c, bool runHooks) {
  if (c.life_.destroying || dynamic_cast<Transform*>(&c)) return;  // a transform goes with its object
  // Set first: a destroy requested again from OnDisable or OnDestroy returns at once, and Refresh
  // ignores the component.
  c.life_.destroying = true;
  world_.MembershipChanged();
  if (runHooks) {
    if (c.life_.live) GoDormant(c);
    if (c.life_.awoken && (c.hookMask() & kHookOnDestroy)) c.OnDestroy();
  }
  c.life_.live = false;
  Forget(c);
  c.MarkDestroyed();
  auto& comps = c.owner_->components_;
  for (auto it = comps.begin(); it != comps.end(); ++it)
    if (it->get() == &c) {
      comps.erase(it);
      break;
    }
}

void Lifecycle::DestroyTree(SceneObject& root, bool runHooks) {
  world_.MembershipChanged();
  std::vector<SceneObject*> subtree;
  std::vector<SceneObject*> stack{&root};
  while (!stack.empty()) {
    SceneObject* o = stack.back();
    stack.pop_back();
    // The whole tree is flagged before hooks run, so SetActive does nothing on these objects and
    // Refresh wakes nothing on them.
    o->destroying_ = true;
    subtree.push_back(o);
    for (Transform* c : o->transform().children()) stack.push_back(&c->sceneObject());
  }
  if (runHooks) {
    // Two passes, so that the OnDisable calls of the whole tree come before the first OnDestroy.
    // Components are walked by index because a hook may add one to the vector.
    for (SceneObject* o : subtree)
      for (size_t i = 0; i < o->components_.size(); ++i) {
        Component& c = *o->components_[i];
        if (c.life_.live) GoDormant(c);
      }
    for (SceneObject* o : subtree)
      for (size_t i = 0; i < o->components_.size(); ++i) {
        Component& c = *o->components_[i];
        c.life_.destroying = true;
        if (c.life_.awoken && (c.hookMask() & kHookOnDestroy)) c.OnDestroy();
      }
  }
  for (SceneObject* o : subtree)
    for (auto& c : o->components_) {
      c->life_.destroying = true;
      c->life_.live = false;
      Forget(*c);
    }
  // Detach the root from its parent or its scene, then release the whole subtree.
  Transform& rt = root.transform();
  if (rt.parent_)
    rt.DetachFromParent();
  else
    world_.DetachRoot(root);
  // The whole subtree is marked destroyed before the first object is released.
  for (SceneObject* o : subtree) {
    for (auto& c : o->components_) c->MarkDestroyed();
    o->MarkDestroyed();
    world_.tweens().Kill(o->instanceId());
  }
  for (SceneObject* o : subtree) world_.ReleaseObject(*o);
  world_.MembershipChanged();
}

}  // namespace engine
