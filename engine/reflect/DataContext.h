#pragma once
// State carried while reading objects from data (scenes, prefabs, assets, clones) and while
// writing them back for cloning: where we are (for messages), the ids of the file, and the
// references that can only be resolved once every object exists.
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/object/Object.h"
#include "engine/reflect/ContentError.h"

namespace engine {

class World;
class SceneObject;

class LoadContext {
 public:
  LoadContext(World* world, std::string file) : world_(world), file_(std::move(file)) {}

  World* world() const { return world_; }
  const std::string& file() const { return file_; }
  bool strict() const { return strict_; }
  void setStrict(bool s) { strict_ = s; }

  // Where the reader is; every message names it.
  void SetObject(std::string o) { object_ = std::move(o); }
  void SetComponent(std::string c) { component_ = std::move(c); }
  void PushField(const std::string& name);
  void PushIndex(size_t i);
  void PopField();
  std::string fieldPath() const;

  void Error(const std::string& reason);
  void Warning(const std::string& reason);
  // Unknown fields: a warning, or an error in strict mode.
  void Unknown(const std::string& reason);
  const std::vector<ContentError>& problems() const { return problems_; }
  bool hasErrors() const;

  // Objects of this file by id; externals are objects outside a clone, by index.
  std::unordered_map<std::string, SceneObject*>& ids() { return ids_; }
  std::vector<std::shared_ptr<ObjectControl>>& externals() { return externals_; }
  // Only a clone's own data may point outside itself ({"ext": n}); files may not.
  bool allowsExternals() const { return allowExternals_; }
  void AllowExternals() { allowExternals_ = true; }

  // Work that needs every object to exist. The location is kept for the messages.
  void Defer(std::function<void(LoadContext&)> fn);
  void RunDeferred();

 private:
  struct Deferred {
    std::string object, component;
    std::vector<std::string> fields;
    std::function<void(LoadContext&)> fn;
  };
  World* world_;
  std::string file_;
  bool strict_ = false;
  bool allowExternals_ = false;
  std::string object_, component_;
  std::vector<std::string> fields_;
  std::vector<ContentError> problems_;
  std::unordered_map<std::string, SceneObject*> ids_;
  std::vector<std::shared_ptr<ObjectControl>> externals_;
  std::vector<Deferred> deferred_;
};

// Writing for a clone: objects inside the cloned hierarchy get local ids, the rest are kept as
// externals so the copy points at the same outside objects.
class SaveContext {
 public:
  std::unordered_map<const Object*, std::string>& localIds() { return localIds_; }
  std::vector<std::shared_ptr<ObjectControl>>& externals() { return externals_; }
  std::string LocalId(const Object* o) const;
  int External(const Object* o);

 private:
  std::unordered_map<const Object*, std::string> localIds_;
  std::vector<std::shared_ptr<ObjectControl>> externals_;
};

// RAII helper: PushField on construction, PopField on destruction.
struct FieldScope {
  FieldScope(LoadContext& c, const std::string& name) : ctx(c) { ctx.PushField(name); }
  FieldScope(LoadContext& c, size_t index) : ctx(c) { ctx.PushIndex(index); }
  ~FieldScope() { ctx.PopField(); }
  LoadContext& ctx;
};

}  // namespace engine
