/*
 * Runs a game world: it creates, finds, moves and destroys objects, keeps them in scenes, and
 * drives each frame through Step. Objects are owned by one flat table, while scenes list only
 * their roots and the rest is reached through the transforms. Waking, update lists and destruction
 * are passed to Lifecycle, cloning and scene loading to WorldContent. Constructing a World makes
 * it current along with its log, random numbers and clock; destroying it hands these back to the
 * World that was current before, so nested Worlds must end in reverse order.
 */
#include "engine/core/World.h"

#include <algorithm>

#include "engine/core/Lifecycle.h"
#include "engine/core/ResetList.h"
#include "engine/platform/Clock.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/platform/Log.h"
#include "engine/platform/Random.h"
#include "engine/run/DelayedCalls.h"
#include "engine/run/RoutineScheduler.h"
#include "engine/run/Time.h"
#include "engine/run/TweenRunner.h"

namespace engine {

namespace {
World* currentWorld = nullptr;
// Bounds the catch-up work of a slow frame; RunFixedSteps drops what is still due after this many
// steps.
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
  life_ = std::make_unique<Lifecycle>(*this);
  // Remembered so that the destructor can make the outer World current again.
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
  content_ = WorldContent::Create(*this, options.assetRoot.empty() ? std::string(ISLEFORGE_ASSETS)
                                                                   : options.assetRoot);
  assets_ = &content_->assets();
  sceneManager_ = &content_->scenes();
  persistent_ = &CreateScene("DontDestroyOnLoad");
  persistent_->persistent_ = true;
  activeScene_ = &CreateScene("Main");
}

World::~World() {
  // Everything alive gets its OnDisable and OnDestroy, scene by scene, the persistent one last.
  content_->CancelSceneLoads();
  // Newest scene first. The loops below look at the last root afresh each time instead of
  // iterating, because destroying an object changes the list.
  for (auto it = scenes_.rbegin(); it != scenes_.rend(); ++it) {
    Scene& s = **it;
    if (&s == persistent_) continue;
    while (!s.roots_.empty()) DestroyImmediate(*s.roots_.back());
  }
  while (!persistent_->roots_.empty()) DestroyImmediate(*persistent_->roots_.back());
  objects_.clear();
  // All systems hear of the teardown before any of them is freed.
  for (auto& sys : systems_) sys->OnWorldTeardown();
  systems_.clear();
  routines_->Clear();
  delayed_->Clear();
  tweens_->KillAll();
  ResetList::RunAll();
  // Flushed after the hooks and resets above, so values they stored are included.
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

// With a parent, the new object takes the parent's scene and activity and `scene` is ignored;
// without one it becomes a root of `scene`, or of the active scene when that is null.
SceneObject& World::CreateObject(std::string name, Transform* parent, const TypeInfo& transformType, Scene* scene) {
  auto owned = std::unique_ptr<SceneObject>(new SceneObject(*this, std::move(name)));
  SceneObject& so = *owned;
  so.setType(&TypeOf<SceneObject>());
  so.slot_ = objects_.size();
  objects_.push_back(std::move(owned));
  Component* t = transformType.makeComponent ? transformType.makeComponent() : nullptr;
  auto* tr = dynamic_cast<Transform*>(t);
  // A type that has no factory, or whose factory makes something other than a Transform, falls
  // back to a plain Transform, so an object is never left without one.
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
  // Comes last because it may wake the component, which needs its owner, parent and scene in
  // place.
  ComponentAdded(*tr);
  return so;
}

void World::Destroy(Object* target, float delay) {
  if (!target || !target->alive()) return;
  // Stores an absolute due time: at 12 s a delay of 1.5 gives 13.5. A negative delay counts as 0.
  // Step hands the current time to ProcessDestroys near the end of each frame.
  life_->QueueDestroy(*target, static_cast<float>(Time::timeAsDouble) + std::max(0.0f, delay));
}

SceneObject& World::Instantiate(const SceneObject& original, Transform* parent) {
  return content_->Clone(original, parent);
}

SceneObject& World::Instantiate(const SceneObject& original, const Vector3& position, const Quaternion& rotation,
                                Transform* parent) {
  // Awake is held back until the copy has been placed, so its hooks see the requested pose and not
  // the cloned one.
  SuspendAwake();
  SceneObject& copy = content_->Clone(original, parent);
  copy.transform().SetPositionAndRotation(position, rotation);
  ResumeAwake();
  return copy;
}

void World::DontDestroyOnLoad(SceneObject& object) {
  // Only roots can change scene, so asking for a child takes its whole hierarchy along.
  Transform* root = object.transform().root();
  MoveToScene(root->sceneObject(), *persistent_);
}

void World::MoveToScene(SceneObject& so, Scene& scene) {
  if (so.transform().parent()) return;  // only roots move between scenes
  if (so.scene_ == &scene) return;
  DetachRoot(so);
  // Each object stores its own scene pointer, so the whole subtree has to be rewritten, not just
  // the root.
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
  // Appends without looking for a duplicate, so the object must not be in the list already.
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
  // Clamped after the removal, so the index counts the other roots and any larger value means
  // last. Moving A to 2 in A, B, C leaves B, C, and then gives B, C, A.
  index = std::clamp(index, 0, static_cast<int>(r.size()));
  r.insert(r.begin() + index, &so);
}

// ---------------------------------------------------------------- finds

void World::VisitObjects(bool includeInactive, const std::function<bool(SceneObject&)>& visit) const {
  // An explicit stack gives depth-first order. Roots and children are pushed in reverse so that
  // the first is popped first: roots A and B, where A has a child A1, are visited as A, A1, B.
  std::vector<SceneObject*> stack;
  auto walkScene = [&](const Scene& s) {
    if (s.held_) return true;
    for (auto rit = s.roots_.rbegin(); rit != s.roots_.rend(); ++rit) stack.push_back(*rit);
    while (!stack.empty()) {
      SceneObject* o = stack.back();
      stack.pop_back();
      // Skipping an object here also skips everything below it, as its children are never pushed.
      if (o->destroying_) continue;
      if (!includeInactive && !o->activeInHierarchy_) continue;
      // False ends the whole search, not just this scene. Children are read after the visit, so
      // ones added by it are walked too.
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
    if (s->name() == name && s->loaded_ && !s->held_) return s.get();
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
    // The loop has no break, so the most recently created remaining scene becomes active. With
    // only the persistent scene left, a new empty one is made, so there is an active scene
    // afterwards.
    activeScene_ = nullptr;
    for (auto& p : scenes_)
      if (p.get() != persistent_) activeScene_ = p.get();
    if (!activeScene_) activeScene_ = &CreateScene("Main");
  }
}

void World::HoldScene(Scene& s) { s.held_ = true; }

void World::ReleaseScene(Scene& s) {
  if (!s.held_) return;
  s.held_ = false;
  MembershipChanged();  // finds see it from now on
  // Taken out of the scene before anything wakes, since hooks may run during the loop. The Refs
  // skip components that were destroyed while waiting or by an earlier hook.
  std::vector<Ref<Component>> waiting = std::move(s.heldAwake_);
  s.heldAwake_.clear();
  for (const Ref<Component>& c : waiting)
    if (Component* live = c.get()) life_->Refresh(*live);
}

// ---------------------------------------------------------------- lifecycle

void World::SuspendAwake() { life_->SuspendAwake(); }
void World::ResumeAwake() { life_->ResumeAwake(); }
void World::ComponentAdded(Component& c) {
  MembershipChanged();
  life_->Refresh(c);
}
void World::RefreshComponent(Component& c) { life_->Refresh(c); }
void World::ActivityChanged(SceneObject& root, bool nowActive) {
  MembershipChanged();
  life_->ActivityChanged(root, nowActive);
}
size_t World::updateListSize() const { return life_->listSize(Lifecycle::kUpdateList); }

void World::RunFixedSteps() {
  int steps = 0;
  while (Time::FixedStepDue() && steps < kMaxFixedStepsPerFrame) {
    Time::BeginFixedStep();
    life_->RunList(Lifecycle::kFixedList, [](Component& c) { c.FixedUpdate(); });
    for (WorldSystem* s : Systems()) s->FixedStep();
    routines_->TickFixed();
    Time::EndFixedStep();
    ++steps;
  }
  // After a long hitch drop the backlog instead of falling further behind every frame.
  if (steps == kMaxFixedStepsPerFrame && Time::FixedStepDue()) {
    // Moves fixed time up to frame time. If a step were 0.02 s, a hitch of 0.5 s would owe about
    // 25 steps: 8 run and the remaining 0.34 s is never simulated.
    Time::fixedTimeAsDouble = Time::timeAsDouble;
    Time::fixedTime = static_cast<float>(Time::fixedTimeAsDouble);
  }
}

void World::Step(float dt) {
  // Restored at the end, so stepping one World from within another leaves the outer one current.
  World* outer = currentWorld;
  currentWorld = this;
  Time::BeginFrame(dt);
  frameSystems_ = systemOrder_;
  for (WorldSystem* s : Systems()) s->BeginFrame();
  content_->PollSceneLoads();
  life_->RunPendingStarts();
  RunFixedSteps();
  // Runs again for components that appeared during the fixed steps, so they are started before the
  // update list runs.
  life_->RunPendingStarts();
  life_->RunList(Lifecycle::kUpdateList, [](Component& c) { c.Update(); });
  routines_->TickUpdate();
  delayed_->Tick();
  for (WorldSystem* s : Systems()) s->AfterUpdate();
  // Tweens move things after Update and before LateUpdate, so late code such as a following camera
  // sees this frame's tweened poses.
  tweens_->Tick(Time::deltaTime, Time::unscaledDeltaTime);
  life_->RunList(Lifecycle::kLateList, [](Component& c) { c.LateUpdate(); });
  for (WorldSystem* s : Systems()) s->LateFrame();
  for (WorldSystem* s : Systems()) s->EndFrame();
  routines_->TickEndOfFrame();
  // Objects queued during the frame last until here, after the end-of-frame routines. The store is
  // flushed afterwards, so what destroy hooks write goes out in the same frame.
  life_->ProcessDestroys(static_cast<float>(Time::timeAsDouble));
  store_->Flush();
  currentWorld = outer;
}

// ---------------------------------------------------------------- destruction

void World::DestroyImmediate(SceneObject& so, bool runHooks) {
  // Stops a hook from destroying an object whose destruction is already under way.
  if (so.destroying_) return;
  life_->DestroyTree(so, runHooks);
}

void World::ReleaseObject(SceneObject& so) {
  const size_t slot = so.slot_;
  // Holds the object until the function returns, when the table is already consistent. Removing
  // slot 1 of 4 moves the object from slot 3 into slot 1 and updates its slot_. The last slot
  // needs no move: its pointer was just taken, so there would be nothing to renumber.
  std::unique_ptr<SceneObject> owned = std::move(objects_[slot]);
  if (slot + 1 != objects_.size()) {
    objects_[slot] = std::move(objects_.back());
    objects_[slot]->slot_ = slot;
  }
  objects_.pop_back();
  owned->transform_->children_.clear();
}

void World::SortSystems() {
  systemOrder_.clear();
  for (auto& s : systems_) systemOrder_.push_back(s.get());
  // Stable, so systems with equal order() keep the order they were created in.
  std::stable_sort(systemOrder_.begin(), systemOrder_.end(),
                   [](WorldSystem* a, WorldSystem* b) { return a->order() < b->order(); });
}

}  // namespace engine
