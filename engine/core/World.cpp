#include "engine/core/World.h"

#include <algorithm>

#include "engine/core/ResetList.h"
#include "engine/content/SceneManager.h"
#include "engine/platform/Clock.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/platform/Log.h"
#include "engine/platform/Random.h"
#include "engine/content/Cloner.h"
#include "engine/content/AssetDatabase.h"
#include "engine/run/DelayedCalls.h"
#include "engine/run/RoutineScheduler.h"
#include "engine/run/Time.h"
#include "engine/run/TweenRunner.h"

namespace engine {

namespace {
World* currentWorld = nullptr;
constexpr int kMaxFixedStepsPerFrame = 8;
}  // namespace

World* World::Current() { return currentWorld; }

World::World(WorldOptions options)
    : store_(options.store ? std::move(options.store) : KeyValueStore::InMemory()),
      log_(std::make_unique<Log>()),
      random_(std::make_unique<Random>(options.seed)),
      routines_(std::make_unique<RoutineScheduler>()),
      delayed_(std::make_unique<DelayedCalls>()),
      tweens_(std::make_unique<TweenRunner>()),
      strictContent_(options.strictContent) {
  previous_ = currentWorld;
  currentWorld = this;
  log_->SetStderrSink(options.logToStderr);
  Log::SetCurrent(log_.get());
  Random::SetCurrent(random_.get());
  if (options.clock) {
    clock_ = options.clock;
  } else {
    ownedClock_ = std::make_unique<Clock>();
    clock_ = ownedClock_.get();
  }
  Clock::SetCurrent(clock_);
  Time::Reset();
  Application::Reset();
  Application::isPlaying = true;
  routines_->onError = [](const std::string& m) { Log::Exception(m); };
  tweens_->onWarning = [](const std::string& m) { Log::Warning(m); };
  assets_ = std::make_unique<AssetDatabase>(*this, options.assetRoot.empty() ? std::string(ISLEFORGE_ASSETS)
                                                                              : options.assetRoot);
  sceneManager_ = std::make_unique<SceneManager>(*this);
  persistent_ = &CreateScene("DontDestroyOnLoad");
  persistent_->persistent_ = true;
  activeScene_ = &CreateScene("Main");
}

World::~World() {
  // Everything alive gets its OnDisable and OnDestroy, scene by scene, the persistent one last.
  sceneManager_->CancelAll();
  for (auto it = scenes_.rbegin(); it != scenes_.rend(); ++it) {
    Scene& s = **it;
    if (&s == persistent_) continue;
    while (!s.roots_.empty()) DestroyImmediate(*s.roots_.back());
  }
  while (!persistent_->roots_.empty()) DestroyImmediate(*persistent_->roots_.back());
  objects_.clear();
  for (auto& sys : systems_) sys->OnWorldTeardown();
  systems_.clear();
  routines_->Clear();
  delayed_->Clear();
  tweens_->KillAll();
  ResetList::RunAll();
  store_->Flush();
  Time::Reset();
  Application::Reset();
  Random::SetCurrent(nullptr);
  Clock::SetCurrent(nullptr);
  Log::SetCurrent(nullptr);
  currentWorld = previous_;
  if (currentWorld) {
    Log::SetCurrent(&currentWorld->log());
    Random::SetCurrent(&currentWorld->random());
    Clock::SetCurrent(&currentWorld->clock());
  }
}

// ---------------------------------------------------------------- objects

SceneObject& World::CreateObject(std::string name, Transform* parent) {
  return CreateObject(std::move(name), parent, TypeOf<Transform>());
}

SceneObject& World::CreateObject(std::string name, Transform* parent, const TypeInfo& transformType, Scene* scene) {
  auto owned = std::unique_ptr<SceneObject>(new SceneObject(*this, std::move(name)));
  SceneObject& so = *owned;
  so.setType(&TypeOf<SceneObject>());
  so.slot_ = objects_.size();
  objects_.push_back(std::move(owned));
  Component* t = transformType.makeComponent ? transformType.makeComponent() : nullptr;
  auto* tr = dynamic_cast<Transform*>(t);
  if (!tr) {
    delete t;
    tr = new Transform();
    tr->setType(&TypeOf<Transform>());
  } else {
    tr->setType(&transformType);
  }
  tr->owner_ = &so;
  so.transform_ = tr;
  so.components_.emplace_back(tr);
  if (parent) {
    so.scene_ = parent->sceneObject().scene_;
    tr->parent_ = parent;
    parent->children_.push_back(tr);
    so.activeInHierarchy_ = parent->sceneObject().activeInHierarchy_;
  } else {
    so.scene_ = scene ? scene : activeScene_;
    so.scene_->roots_.push_back(&so);
  }
  ComponentAdded(*tr);
  return so;
}

void World::Destroy(Object* target, float delay) {
  if (!target || !target->alive()) return;
  pendingDestroy_.push_back({Ref<Object>(target), static_cast<float>(Time::timeAsDouble) + std::max(0.0f, delay)});
}

SceneObject& World::Instantiate(const SceneObject& original, Transform* parent) {
  return Cloner(*this).Clone(original, parent);
}

SceneObject& World::Instantiate(const SceneObject& original, const Vector3& position, const Quaternion& rotation,
                                Transform* parent) {
  SuspendAwake();
  SceneObject& copy = Cloner(*this).Clone(original, parent);
  copy.transform().SetPositionAndRotation(position, rotation);
  ResumeAwake();
  return copy;
}

void World::DontDestroyOnLoad(SceneObject& object) {
  Transform* root = object.transform().root();
  MoveToScene(root->sceneObject(), *persistent_);
}

void World::MoveToScene(SceneObject& so, Scene& scene) {
  if (so.transform().parent()) return;  // only roots move between scenes
  if (so.scene_ == &scene) return;
  DetachRoot(so);
  std::vector<SceneObject*> stack{&so};
  while (!stack.empty()) {
    SceneObject* o = stack.back();
    stack.pop_back();
    o->scene_ = &scene;
    for (Transform* c : o->transform().children()) stack.push_back(&c->sceneObject());
  }
  scene.roots_.push_back(&so);
}

void World::AttachRoot(SceneObject& so) {
  Scene* s = so.scene_ ? so.scene_ : activeScene_;
  so.scene_ = s;
  s->roots_.push_back(&so);
}

void World::DetachRoot(SceneObject& so) {
  if (!so.scene_) return;
  auto& r = so.scene_->roots_;
  r.erase(std::remove(r.begin(), r.end(), &so), r.end());
}

int World::RootSiblingIndex(const SceneObject& so) const {
  if (!so.scene_) return 0;
  auto& r = so.scene_->roots_;
  return static_cast<int>(std::find(r.begin(), r.end(), &so) - r.begin());
}

void World::SetRootSiblingIndex(SceneObject& so, int index) {
  if (!so.scene_) return;
  auto& r = so.scene_->roots_;
  r.erase(std::remove(r.begin(), r.end(), &so), r.end());
  index = std::clamp(index, 0, static_cast<int>(r.size()));
  r.insert(r.begin() + index, &so);
}

// ---------------------------------------------------------------- finds

void World::VisitObjects(bool includeInactive, const std::function<bool(SceneObject&)>& visit) const {
  std::vector<SceneObject*> stack;
  auto walkScene = [&](const Scene& s) {
    for (auto rit = s.roots_.rbegin(); rit != s.roots_.rend(); ++rit) stack.push_back(*rit);
    while (!stack.empty()) {
      SceneObject* o = stack.back();
      stack.pop_back();
      if (o->destroying_) continue;
      if (!includeInactive && !o->activeInHierarchy_) continue;
      if (!visit(*o)) return false;
      const auto& kids = o->transform().children();
      for (auto it = kids.rbegin(); it != kids.rend(); ++it) stack.push_back(&(*it)->sceneObject());
    }
    return true;
  };
  for (auto& s : scenes_) {
    if (s.get() == persistent_) continue;
    if (!walkScene(*s)) return;
  }
  walkScene(*persistent_);
}

SceneObject* World::Find(const std::string& name, bool includeInactive) const {
  SceneObject* found = nullptr;
  VisitObjects(includeInactive, [&](SceneObject& o) {
    if (o.name() == name) found = &o;
    return found == nullptr;
  });
  return found;
}

std::vector<SceneObject*> World::FindAllWithTag(const std::string& tag) const {
  std::vector<SceneObject*> out;
  VisitObjects(false, [&](SceneObject& o) {
    if (o.tag() == tag) out.push_back(&o);
    return true;
  });
  return out;
}

// ---------------------------------------------------------------- scenes

Scene& World::CreateScene(const std::string& name) {
  scenes_.push_back(std::make_unique<Scene>(name, nextSceneHandle_++));
  return *scenes_.back();
}

Scene* World::FindScene(const std::string& name) const {
  for (auto& s : scenes_)
    if (s->name() == name && s->loaded_) return s.get();
  return nullptr;
}

void World::UnloadScene(Scene& s) {
  if (&s == persistent_) return;
  while (!s.roots_.empty()) DestroyImmediate(*s.roots_.back());
  s.loaded_ = false;
  Scene* gone = &s;
  scenes_.erase(std::remove_if(scenes_.begin(), scenes_.end(), [&](auto& p) { return p.get() == gone; }),
                scenes_.end());
  if (activeScene_ == gone) {
    activeScene_ = nullptr;
    for (auto& p : scenes_)
      if (p.get() != persistent_) activeScene_ = p.get();
    if (!activeScene_) activeScene_ = &CreateScene("Main");
  }
}

// ---------------------------------------------------------------- lifecycle

void World::SuspendAwake() { ++awakeSuspended_; }

void World::ResumeAwake() {
  if (awakeSuspended_ == 0 || --awakeSuspended_ > 0) return;
  // Awake and OnEnable run per component in creation order; a hook may create more objects.
  for (size_t i = 0; i < pendingAwake_.size(); ++i) {
    Component* c = pendingAwake_[i].get();
    if (c) RefreshComponent(*c);
  }
  pendingAwake_.clear();
}

void World::ComponentAdded(Component& c) { RefreshComponent(c); }

void World::RefreshComponent(Component& c) {
  if (c.life_.destroying) return;
  SceneObject& so = *c.owner_;
  if (!so.activeInHierarchy_ || so.destroying_) {
    if (c.life_.live) GoDormant(c);
    return;
  }
  if (!c.life_.awoken) {
    if (awakeSuspended_ > 0) {
      pendingAwake_.emplace_back(&c);
      return;
    }
    c.life_.awoken = true;
    if (c.hookMask() & kHookAwake) c.Awake();
    if (!c.alive() || c.life_.destroying || !so.activeInHierarchy_) return;
  }
  if (c.enabled_ && !c.life_.live)
    GoLive(c);
  else if (!c.enabled_ && c.life_.live)
    GoDormant(c);
}

void World::GoLive(Component& c) {
  c.life_.live = true;
  const uint32_t mask = c.hookMask();
  if (c.life_.started) {
    if (mask & kHookUpdate) AddToList(c, kUpdateList);
    if (mask & kHookFixedUpdate) AddToList(c, kFixedList);
    if (mask & kHookLateUpdate) AddToList(c, kLateList);
  } else if (!c.life_.pendingStart) {
    c.life_.pendingStart = true;
    pendingStart_.emplace_back(&c);
  }
  if (mask & kHookOnEnable) c.OnEnable();
}

void World::GoDormant(Component& c) {
  c.life_.live = false;
  RemoveFromList(c, kUpdateList);
  RemoveFromList(c, kFixedList);
  RemoveFromList(c, kLateList);
  if (c.hookMask() & kHookOnDisable) c.OnDisable();
}

void World::ActivityChanged(SceneObject& root, bool nowActive) {
  // Collect first: hooks may reshape the hierarchy while we walk it.
  std::vector<Ref<SceneObject>> subtree;
  std::vector<SceneObject*> stack{&root};
  while (!stack.empty()) {
    SceneObject* o = stack.back();
    stack.pop_back();
    subtree.emplace_back(o);
    const auto& kids = o->transform().children();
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
      if (!nowActive) routines_->StopAll(c->instanceId());
      RefreshComponent(*c);
    }
  }
}

void World::AddToList(Component& c, ListKind k) {
  int& slot = c.life_.listSlot[k];
  if (slot >= 0) return;
  slot = static_cast<int>(lists_[k].size());
  lists_[k].push_back(&c);
}

void World::RemoveFromList(Component& c, ListKind k) {
  int& slot = c.life_.listSlot[k];
  if (slot < 0) return;
  lists_[k][static_cast<size_t>(slot)] = nullptr;
  slot = -1;
  listHoles_[k] = true;
}

void World::CompactList(ListKind k) {
  if (!listHoles_[k] || iterating_[k] > 0) return;
  auto& list = lists_[k];
  size_t w = 0;
  for (size_t r = 0; r < list.size(); ++r) {
    if (!list[r]) continue;
    list[w] = list[r];
    list[w]->life_.listSlot[k] = static_cast<int>(w);
    ++w;
  }
  list.resize(w);
  listHoles_[k] = false;
}

template <class Fn>
void World::RunList(ListKind k, Fn&& fn) {
  // Components added while the list runs wait for the next pass; removed ones leave a hole.
  ++iterating_[k];
  const size_t n = lists_[k].size();
  for (size_t i = 0; i < n; ++i) {
    Component* c = lists_[k][i];
    if (c) fn(*c);
  }
  --iterating_[k];
  CompactList(k);
}

void World::RunPendingStarts() {
  // Start runs once, before the first Update, for components that are live at this point.
  // Components that become live during a Start are started in the same pass.
  for (size_t i = 0; i < pendingStart_.size(); ++i) {
    Component* c = pendingStart_[i].get();
    if (!c) continue;
    c->life_.pendingStart = false;
    if (!c->life_.live || c->life_.started) continue;
    c->life_.started = true;
    if (c->hookMask() & kHookStart) c->Start();
    if (c->alive() && c->life_.live) {
      const uint32_t mask = c->hookMask();
      if (mask & kHookUpdate) AddToList(*c, kUpdateList);
      if (mask & kHookFixedUpdate) AddToList(*c, kFixedList);
      if (mask & kHookLateUpdate) AddToList(*c, kLateList);
    }
  }
  pendingStart_.clear();
}

void World::RunFixedSteps() {
  int steps = 0;
  while (Time::FixedStepDue() && steps < kMaxFixedStepsPerFrame) {
    Time::BeginFixedStep();
    RunList(kFixedList, [](Component& c) { c.FixedUpdate(); });
    for (WorldSystem* s : Systems()) s->FixedStep();
    routines_->TickFixed();
    Time::EndFixedStep();
    ++steps;
  }
  // After a long hitch drop the backlog instead of falling further behind every frame.
  if (steps == kMaxFixedStepsPerFrame && Time::FixedStepDue()) {
    Time::fixedTimeAsDouble = Time::timeAsDouble;
    Time::fixedTime = static_cast<float>(Time::fixedTimeAsDouble);
  }
}

void World::Step(float dt) {
  World* outer = currentWorld;
  currentWorld = this;
  Time::BeginFrame(dt);
  frameSystems_ = systemOrder_;
  for (WorldSystem* s : Systems()) s->BeginFrame();
  sceneManager_->Poll();
  RunPendingStarts();
  RunFixedSteps();
  RunPendingStarts();
  RunList(kUpdateList, [](Component& c) { c.Update(); });
  routines_->TickUpdate();
  delayed_->Tick();
  for (WorldSystem* s : Systems()) s->AfterUpdate();
  tweens_->Tick(Time::deltaTime, Time::unscaledDeltaTime);
  RunList(kLateList, [](Component& c) { c.LateUpdate(); });
  for (WorldSystem* s : Systems()) s->LateFrame();
  for (WorldSystem* s : Systems()) s->EndFrame();
  routines_->TickEndOfFrame();
  ProcessDestroys();
  store_->Flush();
  currentWorld = outer;
}

// ---------------------------------------------------------------- destruction

void World::ProcessDestroys() {
  const float now = static_cast<float>(Time::timeAsDouble);
  // OnDestroy may destroy more; those due now are handled in the same pass.
  for (size_t i = 0; i < pendingDestroy_.size(); ++i) {
    if (pendingDestroy_[i].due > now + 1e-5f) continue;
    Object* o = pendingDestroy_[i].target.get();
    pendingDestroy_[i].target.reset();
    if (!o) continue;
    if (auto* so = dynamic_cast<SceneObject*>(o))
      DestroyImmediate(*so);
    else if (auto* c = dynamic_cast<Component*>(o))
      DestroyComponentImmediate(*c);
  }
  pendingDestroy_.erase(std::remove_if(pendingDestroy_.begin(), pendingDestroy_.end(),
                                       [](const PendingDestroy& p) { return !p.target; }),
                        pendingDestroy_.end());
}

void World::ForgetComponent(Component& c) {
  RemoveFromList(c, kUpdateList);
  RemoveFromList(c, kFixedList);
  RemoveFromList(c, kLateList);
  routines_->StopAll(c.instanceId());
  delayed_->CancelAll(c.instanceId());
  tweens_->Kill(c.instanceId());
}

void World::DestroyComponentImmediate(Component& c, bool runHooks) {
  if (c.life_.destroying || dynamic_cast<Transform*>(&c)) return;  // a transform goes with its object
  c.life_.destroying = true;
  if (runHooks) {
    if (c.life_.live) GoDormant(c);
    if (c.life_.awoken && (c.hookMask() & kHookOnDestroy)) c.OnDestroy();
  }
  c.life_.live = false;
  ForgetComponent(c);
  c.MarkDestroyed();
  auto& comps = c.owner_->components_;
  for (auto it = comps.begin(); it != comps.end(); ++it)
    if (it->get() == &c) {
      comps.erase(it);
      break;
    }
}

void World::DestroyImmediate(SceneObject& so, bool runHooks) {
  if (so.destroying_) return;
  DestroyTree(so, runHooks);
}

void World::DestroyTree(SceneObject& root, bool runHooks) {
  std::vector<SceneObject*> subtree;
  std::vector<SceneObject*> stack{&root};
  while (!stack.empty()) {
    SceneObject* o = stack.back();
    stack.pop_back();
    o->destroying_ = true;
    subtree.push_back(o);
    for (Transform* c : o->transform().children()) stack.push_back(&c->sceneObject());
  }
  if (runHooks) {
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
      ForgetComponent(*c);
    }
  // Detach the root from its parent or its scene, then release the whole subtree.
  Transform& rt = root.transform();
  if (rt.parent_)
    rt.DetachFromParent();
  else
    DetachRoot(root);
  for (SceneObject* o : subtree) {
    for (auto& c : o->components_) c->MarkDestroyed();
    o->MarkDestroyed();
    tweens_->Kill(o->instanceId());
  }
  for (SceneObject* o : subtree) {
    const size_t slot = o->slot_;
    std::unique_ptr<SceneObject> owned = std::move(objects_[slot]);
    if (slot + 1 != objects_.size()) {
      objects_[slot] = std::move(objects_.back());
      objects_[slot]->slot_ = slot;
    }
    objects_.pop_back();
    owned->transform_->children_.clear();
    owned.reset();
  }
}

void World::SortSystems() {
  systemOrder_.clear();
  for (auto& s : systems_) systemOrder_.push_back(s.get());
  std::stable_sort(systemOrder_.begin(), systemOrder_.end(),
                   [](WorldSystem* a, WorldSystem* b) { return a->order() < b->order(); });
}

}  // namespace engine
