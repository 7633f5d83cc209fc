/*
 * Turns references to objects and assets into JSON and back. Writing gives one of three forms:
 * null, a "ref" with the object's local id (plus type name and rank when the target is a
 * component), or an "ext" number when the save context has no id for the owner. Reading looks the
 * id or number up in the load context, reports malformed data there and returns null. A component
 * reference yields its owning scene object, and the caller picks the component from the name and
 * index handed back.
 */
#include "engine/content/ObjectCodecs.h"

#include "engine/content/AssetDatabase.h"
#include "engine/core/World.h"

namespace engine {

namespace {

// A component's place among the components of its object that are of its type: what "index"
// of a reference names.
int RankAmongSameType(const Component& c) {
  // Components of derived types count too. The reading codec applies the same IsA test to the
  // written type name, so the rank leads back to the same component. With Light, Mesh, Light the
  // second Light gets rank 1.
  int rank = 0;
  for (auto& other : c.sceneObject().components()) {
    if (other.get() == &c) break;
    if (other->type().IsA(c.type())) ++rank;
  }
  return rank;
}

// The outside object a clone points at, by its index among the clone's externals.
SceneObject* ResolveExternalRef(const Json& ext, LoadContext& ctx, std::string* componentName, int* index) {
  const auto& outside = ctx.externals();
  size_t i = 0;
  if (!WholeNumber(ext, i)) {
    ctx.Error("an outside reference is a number, got " + JsonKind(ext));
    return nullptr;
  }
  if (i >= outside.size() || !outside[i] || !outside[i]->object) return nullptr;  // the outside target is gone
  Object* o = outside[i]->object;
  if (auto* so = dynamic_cast<SceneObject*>(o)) return so;
  if (auto* c = dynamic_cast<Component*>(o)) {
    // Point at that very component: name its type and its rank among the same type.
    SceneObject& so = c->sceneObject();
    if (componentName) *componentName = c->type().name;
    if (index) *index = RankAmongSameType(*c);
    return &so;
  }
  return nullptr;
}

}  // namespace

// The two outputs are set only when the reference carries them, so the caller's defaults stand
// otherwise. They may already be filled when a later check fails and null is returned.
SceneObject* ResolveObjectRef(const Json& j, LoadContext& ctx, std::string* componentName, int* index) {
  // {"ext": n} is written only by cloning, for objects outside the copied tree; files never hold it.
  if (ctx.allowsExternals() && j.is_object() && j.contains("ext"))
    return ResolveExternalRef(j["ext"], ctx, componentName, index);
  if (!j.is_object() || !j.contains("ref") || !j["ref"].is_string()) {
    ctx.Error("expected a reference {\"ref\": \"<object id>\"} or null, got " +
              (j.is_object() ? j.dump() : JsonKind(j)));
    return nullptr;
  }
  for (auto it = j.begin(); it != j.end(); ++it)
    if (it.key() != "ref" && it.key() != "component" && it.key() != "index") {
      ctx.Error("a reference has \"ref\", \"component\" and \"index\", not '" + it.key() + "'");
      return nullptr;
    }
  const std::string id = j["ref"].get<std::string>();
  if (auto it = j.find("component"); it != j.end()) {
    if (!it->is_string() || !TypeRegistry::Get().Find(it->get<std::string>())) {
      ctx.Error("reference names unknown component type " + it->dump());
      return nullptr;
    }
    if (componentName) *componentName = it->get<std::string>();
  }
  if (auto it = j.find("index"); it != j.end()) {
    int rank = 0;
    if (!WholeNumber(*it, rank) || rank < 0) {
      ctx.Error("a reference's index is a whole number from 0, got " + JsonKind(*it));
      return nullptr;
    }
    if (index) *index = rank;
  }
  // Only ids registered so far can be found, which is why the Ref codec defers this call until the
  // objects have been built.
  auto it = ctx.ids().find(id);
  if (it == ctx.ids().end()) {
    ctx.Error("reference to missing object '" + id + "'");
    return nullptr;
  }
  return it->second;
}

Json WriteObjectRef(const Object* target, SaveContext& ctx) {
  if (!target) return nullptr;
  const Object* key = target;
  const auto* comp = dynamic_cast<const Component*>(target);
  if (comp) key = &comp->sceneObject();
  const std::string local = ctx.LocalId(key);
  // The number stands for the target itself, not its owner, so that ResolveExternalRef can still
  // tell a component from an object and work out its type and rank.
  if (local.empty()) return Json{{"ext", ctx.External(target)}};
  Json out{{"ref", local}};
  if (comp) {
    out["component"] = comp->type().name;
    out["index"] = RankAmongSameType(*comp);
  }
  return out;
}

Asset* ResolveAssetRef(const Json& j, const TypeInfo& type, LoadContext& ctx) {
  std::string path;
  if (j.is_string())
    path = j.get<std::string>();
  else {
    ctx.Error("expected an asset path, got " + JsonKind(j));
    return nullptr;
  }
  World* w = ctx.world() ? ctx.world() : World::Current();
  if (!w) {
    ctx.Error("no world to load asset '" + path + "' into");
    return nullptr;
  }
  std::vector<ContentError> problems;
  Asset* a = w->assets().LoadAsset(path, &problems);
  for (auto& p : problems) {
    if (p.warning)
      ctx.Warning(p.ToString());
    else
      ctx.Error("asset '" + path + "' did not load: " + p.ToString());
  }
  if (!a) {
    if (problems.empty()) ctx.Error("asset '" + path + "' not found");
    return nullptr;
  }
  // The codec static_casts the result to its own asset type, so an asset of another type must be
  // turned away here.
  if (!a->type().IsA(type)) {
    ctx.Error("asset '" + path + "' is a " + a->type().name + ", not a " + type.name);
    return nullptr;
  }
  return a;
}

}  // namespace engine
