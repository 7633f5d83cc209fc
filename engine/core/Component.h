#pragma once
// Anything attachable to a SceneObject. The hooks are empty by default; the World calls a hook
// only for types that override it (see Hooks.h and docs/architecture.md for the exact rules).
#include <string>
#include <string_view>

#include "engine/core/Hooks.h"
#include "engine/object/Object.h"
#include "engine/object/Ref.h"
#include "engine/reflect/TypeOf.h"

namespace engine {

class SceneObject;
class Transform;
class World;
class Collider;
struct Collision;

class Component : public Object {
 public:
  ~Component() override;

  SceneObject& sceneObject() const { return *owner_; }
  Transform& transform() const;
  World& world() const;
  const std::string& name() const;
  const std::string& tag() const;
  bool CompareTag(std::string_view t) const;

  // Components that can be switched off (behaviours, colliders, renderers) honour `enabled`;
  // Transform ignores it.
  bool enabled() const { return enabled_; }
  void setEnabled(bool on);
  bool isActiveAndEnabled() const;

  template <class T> T* GetComponent() const;
  template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T> T* GetComponentInParent() const;

  // Lifecycle hooks (the full rules: docs/architecture.md, "Lifecycle rules").
  // Once, when the object is first active; every field, reference and sibling component of a
  // loaded scene, prefab or copy is in place, but other components may not have woken yet.
  virtual void Awake() {}
  // Each time the component becomes live (after Awake; object active and component enabled).
  virtual void OnEnable() {}
  // Once, at the next frame's start phase, before the first Update; every object of the
  // scene it came with has had Awake and OnEnable.
  virtual void Start() {}
  // Every frame, for a live, started component, after the fixed steps.
  virtual void Update() {}
  // Every fixed step (0.02 s of game time), before the physics step of that step.
  virtual void FixedUpdate() {}
  // Every frame after Update, routines, animators and tweens; positions are final for the frame.
  virtual void LateUpdate() {}
  // When it stops being live: disabled, its object deactivated, or about to be destroyed.
  virtual void OnDisable() {}
  // At the end of the frame of its Destroy, after OnDisable, only if it had woken.
  virtual void OnDestroy() {}
  // Contacts, after the physics step that began, kept or ended them; both colliders exist.
  virtual void OnTriggerEnter(Collider&) {}
  virtual void OnTriggerStay(Collider&) {}
  virtual void OnTriggerExit(Collider&) {}
  virtual void OnCollisionEnter(const Collision&) {}
  virtual void OnCollisionStay(const Collision&) {}
  virtual void OnCollisionExit(const Collision&) {}

  uint32_t hookMask() const;

 protected:
  Component() = default;

 private:
  friend class SceneObject;
  friend class World;
  friend class Lifecycle;
  // Lifecycle bookkeeping, kept by the World's lifecycle.
  struct LifeState {
    bool awoken = false;
    bool live = false;      // OnEnable called and OnDisable not yet
    bool started = false;
    bool pendingStart = false;
    bool destroying = false;
    int listSlot[3] = {-1, -1, -1};  // Update, FixedUpdate, LateUpdate
  };
  SceneObject* owner_ = nullptr;
  bool enabled_ = true;
  LifeState life_;
};

template <class T>
constexpr uint32_t HookMaskOf() {
  if constexpr (std::is_base_of_v<Component, T>) {
    return ENGINE_HOOK_BIT(T, Awake, void(), kHookAwake) | ENGINE_HOOK_BIT(T, OnEnable, void(), kHookOnEnable) |
           ENGINE_HOOK_BIT(T, Start, void(), kHookStart) | ENGINE_HOOK_BIT(T, Update, void(), kHookUpdate) |
           ENGINE_HOOK_BIT(T, FixedUpdate, void(), kHookFixedUpdate) |
           ENGINE_HOOK_BIT(T, LateUpdate, void(), kHookLateUpdate) |
           ENGINE_HOOK_BIT(T, OnDisable, void(), kHookOnDisable) |
           ENGINE_HOOK_BIT(T, OnDestroy, void(), kHookOnDestroy) |
           ENGINE_HOOK_BIT(T, OnTriggerEnter, void(Collider&), kHookTriggerEnter) |
           ENGINE_HOOK_BIT(T, OnTriggerStay, void(Collider&), kHookTriggerStay) |
           ENGINE_HOOK_BIT(T, OnTriggerExit, void(Collider&), kHookTriggerExit) |
           ENGINE_HOOK_BIT(T, OnCollisionEnter, void(const Collision&), kHookCollisionEnter) |
           ENGINE_HOOK_BIT(T, OnCollisionStay, void(const Collision&), kHookCollisionStay) |
           ENGINE_HOOK_BIT(T, OnCollisionExit, void(const Collision&), kHookCollisionExit);
  } else {
    return 0;
  }
}

// A component type's registry entry knows its hooks and how to make one.
template <class T>
struct TypeDefaults<T, std::enable_if_t<std::is_base_of_v<Component, T>>> {
  static void Fill(TypeInfo& t) {
    t.hookMask = HookMaskOf<T>();
    if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>) {
      if (!t.makeComponent) t.makeComponent = [] { return static_cast<Component*>(new T()); };
    }
  }
};

}  // namespace engine
