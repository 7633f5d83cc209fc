#pragma once
// Builds scene objects from data: scene files, prefab instances and clones. Nothing is added
// to the World unless the whole input is free of errors; Awake/OnEnable run only after every
// object and reference is in place.
#include <string>
#include <vector>

#include "engine/reflect/ContentError.h"
#include "engine/reflect/DataContext.h"
#include "engine/reflect/TypeInfo.h"

namespace engine {

class World;
class Scene;
class SceneObject;
class Transform;
class Prefab;

class SceneReader {
 public:
  explicit SceneReader(World& world);

  // Builds every object of a scene document ({"objects": [...]}) as roots of `scene`.
  bool BuildScene(const Json& doc, const std::string& file, Scene& scene, std::vector<ContentError>& problems);
  // Builds one object tree (a prefab's root, a clone) under `parent` (or as a root of `scene`).
  SceneObject* BuildTree(const Json& object, LoadContext& ctx, Transform* parent, Scene* scene);

 private:
  SceneObject* BuildObject(const Json& j, LoadContext& ctx, Transform* parent, Scene* scene, const std::string& idPrefix);
  // Everything of an object entry after the object itself: id, tag, layer, transform,
  // components, overrides, children, active.
  void ReadEntries(SceneObject& so, const Json& j, LoadContext& ctx, Scene* scene, const std::string& idPrefix,
                   const std::string& id, bool prefab);
  bool ReadComponent(SceneObject& so, const Json& j, LoadContext& ctx);
  void ApplyOverrides(const Json& overrides, LoadContext& ctx, const std::string& prefix, SceneObject& root);
  void Discard(std::vector<SceneObject*>& roots);

  World& world_;
  int prefabDepth_ = 0;
};

}  // namespace engine
