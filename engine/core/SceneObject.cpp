#include "engine/core/SceneObject.h"

#include "engine/core/World.h"
#include "engine/platform/Log.h"

namespace engine {

SceneObject::SceneObject(World& world, std::string name) : world_(&world), name_(std::move(name)) {}

SceneObject::~SceneObject() = default;

void SceneObject::SetActive(bool on) {
  if (activeSelf_ == on || destroying_) return;
  const bool was = activeInHierarchy_;
  activeSelf_ = on;
  HierarchyActivityMayHaveChanged(was);
}

void SceneObject::HierarchyActivityMayHaveChanged(bool wasActive) {
  // Recompute the cached flags of the subtree; every object below follows its parent.
  std::vector<SceneObject*> stack{this};
  while (!stack.empty()) {
    SceneObject* o = stack.back();
    stack.pop_back();
    Transform* p = o->transform_->parent();
    o->activeInHierarchy_ = o->activeSelf_ && (!p || p->sceneObject().activeInHierarchy_);
    for (Transform* c : o->transform_->children()) stack.push_back(&c->sceneObject());
  }
  if (activeInHierarchy_ == wasActive) return;
  // What moved while it was inactive was never settled: as far as the UI is concerned the
  // whole part has moved.
  if (activeInHierarchy_) transform_->MarkChanged();
  world_->ActivityChanged(*this, activeInHierarchy_);
}

Component* SceneObject::AddComponent(const TypeInfo& type) {
  Component* c = type.makeComponent ? type.makeComponent() : nullptr;
  if (!c) {
    Log::Error("Cannot add component of type '" + type.name + "' to '" + name_ + "': the type cannot be created");
    return nullptr;
  }
  c->setType(&type);
  c->owner_ = this;
  components_.emplace_back(c);
  world_->ComponentAdded(*c);
  return c;
}

Component* SceneObject::GetComponent(const TypeInfo& type) const {
  for (auto& c : components_)
    if (c->type().IsA(type)) return c.get();
  return nullptr;
}

}  // namespace engine
