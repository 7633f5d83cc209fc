#pragma once
// The World owns everything alive: scenes and their objects, the systems (physics, animators,
// UI, input), routines, delayed calls, tweens, the store, the log, random numbers and assets.
// Step(dt) runs one frame in the fixed order written in docs/architecture.md.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/WorldContent.h"
#include "engine/core/WorldSystem.h"
#include "engine/platform/KeyValueStore.h"

namespace engine {

class KeyValueStore;
class Log;
class Random;
class Clock;
class RoutineScheduler;
class DelayedCalls;
class TweenRunner;
class AssetDatabase;
class SceneManager;
class Lifecycle;
struct ContentError;

struct WorldOptions {
  std::unique_ptr<KeyValueStore> store;  // null: an in-memory store
  std::string assetRoot;                 // empty: the shipped assets folder
  uint64_t seed = 1;
  Clock* clock = nullptr;                // null: the system clock
  bool strictContent = false;            // unknown fields in content are errors, not warnings
  bool logToStderr = true;
};

class World {
 public:
  explicit World(WorldOptions options = {});
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  // The World game code talks to through the static façades (Time, Log, Random, Resources...).
  static World* Current();

  // ---- objects ----
  SceneObject& CreateObject(std::string name, Transform* parent = nullptr);
  // An object whose transform is of another type (a RectTransform for UI).
  SceneObject& CreateObject(std::string name, Transform* parent, const TypeInfo& transformType,
                           Scene* scene = nullptr);
  // Destruction is deferred to the end of the frame (or `delay` seconds later).
  void Destroy(Object* target, float delay = 0.0f);
  void Destroy(Object& target, float delay = 0.0f) { Destroy(&target, delay); }
  // Clones a hierarchy through its reflected fields; references inside it point into the copy.
  SceneObject& Instantiate(const SceneObject& original, Transform* parent = nullptr);
  SceneObject& Instantiate(const SceneObject& original, const Vector3& position, const Quaternion& rotation,
                           Transform* parent = nullptr);
  void DontDestroyOnLoad(SceneObject& object);

  // ---- finds, in load order (scenes, then roots, then depth first) ----
  SceneObject* Find(const std::string& name, bool includeInactive = false) const;
  // A miss is remembered until an object or component comes or goes or an object's activity
  // changes, so looking every frame for a single instance that is not there costs nothing.
  template <class T>
  T* FindFirst(bool includeInactive = false) const {
    uint64_t& missedAt = missedAt_[includeInactive][std::type_index(typeid(T))];
    if (missedAt == membership_) return nullptr;
    T* found = nullptr;
    VisitObjects(includeInactive, [&](SceneObject& o) {
      found = o.GetComponent<T>();
      return found == nullptr;
    });
    if (!found) missedAt = membership_;
    return found;
  }
  template <class T>
  std::vector<T*> FindAll(bool includeInactive = false) const {
    std::vector<T*> out;
    VisitObjects(includeInactive, [&](SceneObject& o) {
      for (auto& c : o.components())
        if (T* t = ComponentAs<T>(c.get())) out.push_back(t);
      return true;
    });
    return out;
  }
  std::vector<SceneObject*> FindAllWithTag(const std::string& tag) const;
  // Calls visit(object) for each object until it returns false.
  void VisitObjects(bool includeInactive, const std::function<bool(SceneObject&)>& visit) const;

  // ---- scenes ----
  Scene& CreateScene(const std::string& name);
  Scene* activeScene() const { return activeScene_; }
  void SetActiveScene(Scene& s) { activeScene_ = &s; }
  Scene& persistentScene() { return *persistent_; }
  const std::vector<std::unique_ptr<Scene>>& scenes() const { return scenes_; }
  Scene* FindScene(const std::string& name) const;
  // Destroys a scene's objects at once (their OnDisable/OnDestroy run) and forgets the scene.
  void UnloadScene(Scene& s);
  // A scene built over several frames: held, finds pass it by and its components wait to wake;
  // released, it joins the world and they wake in the order they were created (at once, or at
  // ResumeAwake when Awake is suspended).
  void HoldScene(Scene& s);
  void ReleaseScene(Scene& s);
  SceneManager& sceneManager() { return *sceneManager_; }

  // ---- frame ----
  void Step(float dt);
  // Holds Awake/OnEnable back while a scene or prefab is being built; Resume runs them in order.
  void SuspendAwake();
  void ResumeAwake();

  // ---- services ----
  KeyValueStore& store() { return *store_; }
  Log& log() { return *log_; }
  Random& random() { return *random_; }
  Clock& clock() { return *clock_; }
  RoutineScheduler& routines() { return *routines_; }
  DelayedCalls& delayedCalls() { return *delayed_; }
  TweenRunner& tweens() { return *tweens_; }
  AssetDatabase& assets() { return *assets_; }
  bool strictContent() const { return strictContent_; }

  template <class S>
  S& GetSystem() {
    auto it = systemIndex_.find(std::type_index(typeid(S)));
    if (it != systemIndex_.end()) return static_cast<S&>(*systems_[it->second]);
    systems_.push_back(std::make_unique<S>(*this));
    systemIndex_[std::type_index(typeid(S))] = systems_.size() - 1;
    SortSystems();
    return static_cast<S&>(*systems_[systemIndex_[std::type_index(typeid(S))]]);
  }
  template <class S>
  S* FindSystem() const {
    auto it = systemIndex_.find(std::type_index(typeid(S)));
    return it == systemIndex_.end() ? nullptr : static_cast<S*>(systems_[it->second].get());
  }

  // Destroys an object and its subtree now (OnDisable/OnDestroy run when runHooks).
  void DestroyImmediate(SceneObject& so, bool runHooks = true);

  // Changes whenever an object or component comes or goes or an object's activity changes.
  uint64_t membershipVersion() const { return membership_; }

  // Counters for tests and the developer overlay.
  size_t objectCount() const { return objects_.size(); }
  size_t updateListSize() const;

 private:
  // Scene objects, components and transforms report changes through these.
  friend class SceneObject;
  friend class Component;
  friend class Transform;
  friend class Lifecycle;
  void ComponentAdded(Component& c);
  void MembershipChanged() { ++membership_; }
  void RefreshComponent(Component& c);
  void ActivityChanged(SceneObject& root, bool nowActive);
  void AttachRoot(SceneObject& so);
  void DetachRoot(SceneObject& so);
  int RootSiblingIndex(const SceneObject& so) const;
  void SetRootSiblingIndex(SceneObject& so, int index);
  void MoveToScene(SceneObject& so, Scene& scene);
  // Frees a destroyed object's memory; its slot in the table is filled by the last.
  void ReleaseObject(SceneObject& so);

  void RunFixedSteps();
  void SortSystems();
  const std::vector<WorldSystem*>& Systems() const { return frameSystems_; }

  std::unique_ptr<KeyValueStore> store_;
  std::unique_ptr<Log> log_;
  std::unique_ptr<Random> random_;
  std::unique_ptr<Clock> ownedClock_;
  Clock* clock_ = nullptr;
  std::unique_ptr<RoutineScheduler> routines_;
  std::unique_ptr<DelayedCalls> delayed_;
  std::unique_ptr<TweenRunner> tweens_;
  std::unique_ptr<WorldContent> content_;
  AssetDatabase* assets_ = nullptr;
  SceneManager* sceneManager_ = nullptr;
  bool strictContent_ = false;

  std::vector<std::unique_ptr<Scene>> scenes_;
  Scene* persistent_ = nullptr;
  Scene* activeScene_ = nullptr;
  int nextSceneHandle_ = 1;
  std::vector<std::unique_ptr<SceneObject>> objects_;
  // Bumped whenever the set of objects, components or active objects changes; FindFirst
  // remembers at which value a lookup missed.
  uint64_t membership_ = 1;
  mutable std::unordered_map<std::type_index, uint64_t> missedAt_[2];
  std::unique_ptr<Lifecycle> life_;

  std::vector<std::unique_ptr<WorldSystem>> systems_;
  std::unordered_map<std::type_index, size_t> systemIndex_;
  std::vector<WorldSystem*> systemOrder_;
  // The systems taking part in this frame, copied at its start (into kept capacity): a system
  // created mid-frame re-sorts systemOrder_ and joins from the next frame.
  std::vector<WorldSystem*> frameSystems_;
  World* previous_ = nullptr;
};

}  // namespace engine
