#pragma once
// Builds scene objects from data: scene files, prefab instances and clones. Nothing is added
// to the World unless the whole input is free of errors; Awake/OnEnable run only after every
// object and reference is in place.
#include <cstddef>
#include <memory>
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
  friend class SceneBuild;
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

// A scene document built into `scene` a slice at a time, so that a large scene does not stall
// one frame. While it is being built the scene is held: finds do not see it and nothing in it
// wakes; Finish resolves the references between objects and, when the content is sound, lets
// the scene go, so every Awake/OnEnable of it still runs in creation order, all in one frame.
// `doc` must outlive the build.
class SceneBuild {
 public:
  SceneBuild(World& world, const Json& doc, std::string file, Scene& scene);
  ~SceneBuild();
  // Builds whole root objects until at least `objects` more objects exist or every root is
  // built; true once every root is built.
  bool Continue(size_t objects);
  // Resolves references. On errors discards everything built and returns false (problems are
  // appended either way). The scene stays held: World::ReleaseScene lets it wake.
  bool Finish(std::vector<ContentError>& problems);

 private:
  World& world_;
  const Json& doc_;
  Scene& scene_;
  SceneReader reader_;
  std::unique_ptr<LoadContext> ctx_;
  std::vector<SceneObject*> roots_;
  size_t next_ = 0;
  bool broken_ = false;  // not a scene document: nothing to build
};

}  // namespace engine
