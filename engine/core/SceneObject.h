#pragma once
// A named thing in a scene: tag, layer, active flag, a Transform and an ordered list of components.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Transform.h"
#include "engine/core/TransformWatch.h"
#include "engine/reflect/TypeOf.h"

namespace engine {

class Scene;
class World;

// `c` as a T, or null. Whether a concrete type is a T is found by a cast once, then read from a
// table indexed by the type's registry id: component lookups make no cast per component. For an
// interface beside Component the cast's offset is kept too, for the concrete type it was found on.
template <class T>
T* ComponentAs(Component* c) {
  if constexpr (std::is_same_v<T, Component>) {
    return c;
  } else {
    const TypeInfo* type = c->typeOrNull();
    if (!type) return dynamic_cast<T*>(c);
    struct Known {
      uint8_t state = 0;                     // 0 not yet seen, 1 a T, 2 not a T
      const std::type_info* cast = nullptr;  // the concrete type `offset` was found on
      std::ptrdiff_t offset = 0;
    };
    static std::vector<Known> known;  // per type id
    if (type->id >= known.size()) known.resize(type->id + 1);
    Known& k = known[type->id];
    if (k.state == 0) k.state = dynamic_cast<T*>(c) ? 1 : 2;
    if (k.state == 2) return nullptr;
    if constexpr (std::is_base_of_v<Component, T>) {
      return static_cast<T*>(c);
    } else {
      auto* base = reinterpret_cast<char*>(c);
      const std::type_info* concrete = &typeid(*c);
      if (k.cast == concrete) return reinterpret_cast<T*>(base + k.offset);
      T* t = dynamic_cast<T*>(c);
      if (!k.cast && t) {  // another concrete type under the same id keeps casting
        k.cast = concrete;
        k.offset = reinterpret_cast<char*>(t) - base;
      }
      return t;
    }
  }
}
template <class T>
const T* ComponentAs(const Component* c) {
  return ComponentAs<T>(const_cast<Component*>(c));
}

class SceneObject : public Object {
 public:
  ~SceneObject() override;

  const std::string& name() const { return name_; }
  void setName(std::string n) { name_ = std::move(n); }
  const std::string& tag() const { return tag_; }
  void setTag(std::string t) { tag_ = std::move(t); }
  // Lengths first: the usual mismatch costs no compare of characters.
  bool CompareTag(std::string_view t) const { return std::string_view(tag_) == t; }
  int layer() const { return layer_; }
  void setLayer(int l) {
    if (l == layer_) return;
    layer_ = l;
    if (transform_) TransformWatch::Touch(*transform_);  // its colliders take the layer at the next sync
  }

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool on);

  Transform& transform() const { return *transform_; }
  Scene* scene() const { return scene_; }
  World& world() const { return *world_; }

  template <class T>
  T& AddComponent() {
    return static_cast<T&>(*AddComponent(TypeOf<T>()));
  }
  // Creates a component of a registered type and runs its Awake/OnEnable when the object is
  // active. Null (with an error in the log) for a type that cannot be created.
  Component* AddComponent(const TypeInfo& type);

  template <class T>
  T* GetComponent() const {
    for (auto& c : components_)
      if (T* t = ComponentAs<T>(c.get())) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (auto& c : components_)
      if (T* t = ComponentAs<T>(c.get())) out.push_back(t);
    return out;
  }
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (Transform* c : transform_->children())
      if (T* t = c->sceneObject().template GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    CollectInChildren<T>(out, includeInactive);
    return out;
  }
  template <class T>
  T* GetComponentInParent() const {
    for (Transform* t = transform_; t; t = t->parent())
      if (T* c = t->sceneObject().template GetComponent<T>()) return c;
    return nullptr;
  }
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
  Component* GetComponent(const TypeInfo& type) const;

 private:
  friend class World;
  friend class Lifecycle;
  friend class Transform;
  SceneObject(World& world, std::string name);
  template <class T>
  void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return;
    for (auto& c : components_)
      if (T* t = ComponentAs<T>(c.get())) out.push_back(t);
    for (Transform* c : transform_->children()) c->sceneObject().CollectInChildren<T>(out, includeInactive);
  }
  // Recomputes activeInHierarchy for this subtree and runs the hooks of what flipped.
  void HierarchyActivityMayHaveChanged(bool wasActive);

  World* world_;
  Scene* scene_ = nullptr;
  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  bool destroying_ = false;
  Transform* transform_ = nullptr;
  std::vector<std::unique_ptr<Component>> components_;
  size_t slot_ = 0;  // index in the World's object table
};

// Component conveniences that need SceneObject's definition.
template <class T>
T* Component::GetComponent() const {
  return owner_->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
  return owner_->GetComponentInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent() const {
  return owner_->GetComponentInParent<T>();
}

}  // namespace engine
