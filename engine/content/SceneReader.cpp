/*
 * Turns parsed JSON into scene objects, collecting problems in a LoadContext rather than stopping
 * at the first. SceneBuild walks the root entries slice by slice, and BuildScene drives it in one
 * go. BuildObject makes an object or a prefab's tree, then ReadEntries fills it and calls
 * BuildObject again for children. Ids gathered in the context let overrides and references find
 * objects, so Finish resolves references only after the last root. If the context then holds
 * errors, the built roots are discarded.
 */
#include "engine/content/SceneReader.h"

#include <cstdint>

#include "engine/core/Layers.h"
#include "engine/core/World.h"
#include "engine/content/AssetDatabase.h"
#include "engine/reflect/Codec.h"

namespace engine {

namespace {
// Entries of the scene itself are at depth 0, so 16 prefabs may nest inside one another and the
// 17th is refused.
constexpr int kMaxPrefabDepth = 16;

// Keys of an object entry that are not component data.
bool IsObjectKey(const std::string& k) {
  // A key that ReadEntries or BuildObject learns to read must be added here, or it is reported as
  // unknown.
  static const char* keys[] = {"id",       "name",     "tag",       "layer",    "active", "position", "rotation",
                               "scale",    "rect",     "components", "children", "prefab", "overrides", "comment"};
  for (const char* key : keys)
    if (k == key) return true;
  return false;
}

// Labels an entry in problem messages: id "a1" with name "Lamp" gives 'a1' (Lamp), the id alone
// gives 'a1', the name alone 'Lamp'. A value that is not a text counts as absent.
std::string Describe(const Json& j) {
  std::string id = j.contains("id") && j["id"].is_string() ? j["id"].get<std::string>() : "";
  std::string name = j.contains("name") && j["name"].is_string() ? j["name"].get<std::string>() : "";
  if (id.empty()) return "'" + name + "'";
  if (name.empty() || name == id) return "'" + id + "'";
  return "'" + id + "' (" + name + ")";
}
}  // namespace

SceneReader::SceneReader(World& world) : world_(world) {}

void SceneReader::Discard(std::vector<SceneObject*>& roots) {
  // Nothing was awoken yet, so no hook runs.
  for (auto it = roots.rbegin(); it != roots.rend(); ++it) world_.DestroyImmediate(**it, false);
  roots.clear();
}

bool SceneReader::BuildScene(const Json& doc, const std::string& file, Scene& scene,
                             std::vector<ContentError>& problems) {
  world_.SuspendAwake();
  SceneBuild build(world_, doc, file, scene);
  build.Continue(SIZE_MAX);
  const bool ok = build.Finish(problems);
  world_.ResumeAwake();
  return ok;
}

SceneBuild::SceneBuild(World& world, const Json& doc, std::string file, Scene& scene)
    : world_(world), doc_(doc), scene_(scene), reader_(world), ctx_(std::make_unique<LoadContext>(&world, file)) {
  ctx_->setStrict(world_.strictContent());
  if (!doc.is_object() || !doc.contains("objects") || !doc["objects"].is_array()) {
    // A constructor cannot return problems, so Finish reports this one; Continue then has nothing
    // to build.
    broken_ = true;
    return;
  }
  for (auto it = doc.begin(); it != doc.end(); ++it)
    if (it.key() != "objects" && it.key() != "comment") ctx_->Unknown("unknown scene key '" + it.key() + "'");
}

SceneBuild::~SceneBuild() = default;

// The limit is checked between roots and counts everything the World gained, children and prefab
// contents included. With 1999 objects built of 2000, a root with 500 children is still built
// whole, making 2500.
bool SceneBuild::Continue(size_t objects) {
  if (broken_) return true;
  const Json& list = doc_["objects"];
  const size_t start = world_.objectCount();
  try {
    while (next_ < list.size() && world_.objectCount() - start < objects)
      if (SceneObject* so = reader_.BuildObject(list[next_++], *ctx_, nullptr, &scene_, "")) roots_.push_back(so);
  } catch (const std::exception& e) {
    ctx_->Error(std::string("unreadable content: ") + e.what());
    // Skips the remaining roots, so Continue returns true and Finish gets to report the error and
    // discard what was built.
    next_ = list.size();
  }
  return next_ >= list.size();
}

bool SceneBuild::Finish(std::vector<ContentError>& problems) {
  if (broken_) {
    problems.push_back(
        {ctx_->file(), "", "", "objects", "a scene file is an object with a list of \"objects\"", false});
    return false;
  }
  try {
    // Waits for the last root because an entry may refer to an object listed after it.
    ctx_->RunDeferred();
  } catch (const std::exception& e) {
    ctx_->Error(std::string("unreadable content: ") + e.what());
  }
  problems.insert(problems.end(), ctx_->problems().begin(), ctx_->problems().end());
  if (ctx_->hasErrors()) {
    reader_.Discard(roots_);
    return false;
  }
  return true;
}

// Unlike SceneBuild, this neither runs the deferred work of ctx nor discards the tree on errors;
// both are left to the caller.
SceneObject* SceneReader::BuildTree(const Json& object, LoadContext& ctx, Transform* parent, Scene* scene) {
  return BuildObject(object, ctx, parent, scene, "");
}

// Returns null only when no object was made. An object with faulty entries is still returned, with
// the errors in ctx, so the load as a whole can be judged and discarded at the end.
SceneObject* SceneReader::BuildObject(const Json& j, LoadContext& ctx, Transform* parent, Scene* scene,
                                      const std::string& idPrefix) {
  if (!j.is_object()) {
    ctx.SetObject("");
    ctx.Error("an object entry must be a JSON object, got " + JsonKind(j));
    return nullptr;
  }
  ctx.SetObject(Describe(j));
  ctx.SetComponent("");
  std::string id;
  if (j.contains("id")) {
    if (!j["id"].is_string()) {
      FieldScope f(ctx, "id");
      ctx.Error("an id is a text");
    } else {
      id = idPrefix + j["id"].get<std::string>();
    }
  }

  // A prefab instance: the prefab's tree, then the instance's own values on top.
  const Prefab* prefab = nullptr;
  if (j.contains("prefab")) {
    FieldScope f(ctx, "prefab");
    // prefabDepth_ lives in the reader, which the nested BuildObject calls share; without the
    // limit a prefab containing itself would recurse until the stack ran out.
    if (prefabDepth_ >= kMaxPrefabDepth) {
      ctx.Error("prefabs nest too deep (a prefab that contains itself?)");
      return nullptr;
    }
    std::vector<ContentError> ps;
    Asset* a = j["prefab"].is_string() ? world_.assets().LoadAsset(j["prefab"].get<std::string>(), &ps) : nullptr;
    for (auto& p : ps) (p.warning ? ctx.Warning(p.ToString()) : ctx.Error("prefab did not load: " + p.ToString()));
    prefab = dynamic_cast<const Prefab*>(a);
    if (!prefab) {
      if (ps.empty()) ctx.Error("not a prefab: " + j["prefab"].dump());
      return nullptr;
    }
  }

  // Falls back to the id as written, without idPrefix, then to "Object".
  std::string name = j.contains("name") && j["name"].is_string() ? j["name"].get<std::string>()
                                                                   : (j.contains("id") && j["id"].is_string() ? j["id"].get<std::string>() : "Object");
  SceneObject* so = nullptr;
  if (prefab) {
    // The prefab's ids live under the instance's id: "tree1/crown".
    LoadContext inner(&world_, prefab->assetPath() + ".json");
    inner.setStrict(ctx.strict());
    ++prefabDepth_;
    // The inner context has its own id table, so two instances of one prefab do not clash over the
    // same ids.
    so = BuildObject(prefab->root(), inner, parent, scene, "");
    --prefabDepth_;
    // References inside the prefab resolve here, against that table, so they stay within this
    // instance.
    inner.RunDeferred();
    for (auto& p : inner.problems()) {
      if (p.warning)
        ctx.Warning(p.ToString());
      else
        ctx.Error("in prefab: " + p.ToString());
    }
    ctx.SetObject(Describe(j));
    if (!so) return nullptr;
    const std::string base = id.empty() ? "" : id + "/";
    // Nested instances chain: "tree1/crown" inside an instance "grove" becomes
    // "grove/tree1/crown". Without an id on the instance, its inner ids are not passed on.
    for (auto& [k, v] : inner.ids())
      if (!base.empty()) ctx.ids()[base + k] = v;
    if (j.contains("name")) so->setName(name);
  } else {
    const bool rect = j.contains("rect");
    const TypeInfo* rectType = rect ? TypeRegistry::Get().Find("RectTransform") : nullptr;
    if (rect && !rectType) {
      FieldScope f(ctx, "rect");
      ctx.Error("RectTransform is not available");
    }
    // The transform type is passed at creation, hence the lookup first; if that failed, a plain
    // Transform stands in so that reading can go on.
    so = &world_.CreateObject(name, parent, rectType ? *rectType : TypeOf<Transform>(), scene);
    if (rectType) {
      FieldScope f(ctx, "rect");
      ctx.SetComponent("RectTransform");
      ReadRecord(DataOf(&so->transform()), *rectType, j["rect"], ctx);
      ctx.SetComponent("");
    }
  }
  // The object exists from here on: whatever its entries hold, it is returned, so a failed load
  // discards it with the rest.
  try {
    ReadEntries(*so, j, ctx, scene, idPrefix, id, prefab != nullptr);
  } catch (const std::exception& e) {
    ctx.Error(std::string("unreadable content: ") + e.what());
  }
  return so;
}

// For a prefab instance the object already carries the prefab's values, so whatever is read here
// lands on top of them.
void SceneReader::ReadEntries(SceneObject& object, const Json& j, LoadContext& ctx, Scene* scene,
                              const std::string& idPrefix, const std::string& id, bool prefab) {
  SceneObject* so = &object;
  if (!id.empty()) {
    if (ctx.ids().count(id)) {
      FieldScope f(ctx, "id");
      ctx.Error("duplicate id '" + id + "'");
    } else {
      ctx.ids()[id] = so;
    }
  }

  for (auto it = j.begin(); it != j.end(); ++it) {
    const std::string& k = it.key();
    if (!IsObjectKey(k)) {
      FieldScope f(ctx, k);
      ctx.Unknown("unknown object key '" + k + "'");
    }
  }
  if (auto it = j.find("tag"); it != j.end()) {
    FieldScope f(ctx, "tag");
    if (it->is_string())
      so->setTag(it->get<std::string>());
    else
      ctx.Error("a tag is a text");
  }
  if (auto it = j.find("layer"); it != j.end()) {
    FieldScope f(ctx, "layer");
    // Numbers 0 to 31 pass; 32 falls through to the error, and a text such as "3" is looked up as
    // a layer name.
    if (int layer = -1; WholeNumber(*it, layer) && layer >= 0 && layer < 32) {
      so->setLayer(layer);
    } else if (it->is_string() && Layers::Find(it->get<std::string>())) {
      so->setLayer(*Layers::Find(it->get<std::string>()));
    } else {
      ctx.Error("unknown layer " + it->dump());
    }
  }
  Transform& t = so->transform();
  if (auto it = j.find("position"); it != j.end()) {
    FieldScope f(ctx, "position");
    // Read into a local first, so a value that fails to read leaves the transform as it was.
    Vector3 p;
    if (Codec<Vector3>::Read(p, *it, ctx)) t.setLocalPosition(p);
  }
  if (auto it = j.find("rotation"); it != j.end()) {
    FieldScope f(ctx, "rotation");
    Quaternion q;
    if (Codec<Quaternion>::Read(q, *it, ctx)) t.setLocalRotation(q);
  }
  if (auto it = j.find("scale"); it != j.end()) {
    FieldScope f(ctx, "scale");
    Vector3 s;
    if (Codec<Vector3>::Read(s, *it, ctx)) t.setLocalScale(s);
  }
  if (auto it = j.find("components"); it != j.end()) {
    if (!it->is_array()) {
      FieldScope f(ctx, "components");
      ctx.Error("components are a list");
    } else {
      for (const Json& c : *it) {
        ReadComponent(*so, c, ctx);
        ctx.SetComponent("");
      }
    }
  }
  // After components, so an override can reach one this entry has just added; before children, so
  // the entry's own children cannot be named.
  if (prefab && j.contains("overrides")) ApplyOverrides(j["overrides"], ctx, id.empty() ? "" : id + "/", *so);
  if (auto it = j.find("children"); it != j.end()) {
    if (!it->is_array()) {
      FieldScope f(ctx, "children");
      ctx.Error("children are a list");
    } else {
      for (const Json& c : *it) BuildObject(c, ctx, &so->transform(), scene, idPrefix);
      // The children changed the label used in messages, so this object's is put back.
      ctx.SetObject(Describe(j));
    }
  }
  if (auto it = j.find("active"); it != j.end()) {
    FieldScope f(ctx, "active");
    if (it->is_boolean())
      so->SetActive(it->get<bool>());
    else
      ctx.Error("active is true or false");
  }
}

bool SceneReader::ReadComponent(SceneObject& so, const Json& j, LoadContext& ctx) {
  if (!j.is_object() || !j.contains("type") || !j["type"].is_string()) {
    FieldScope f(ctx, "components");
    ctx.Error("a component entry is an object naming its \"type\"");
    return false;
  }
  const std::string typeName = j["type"].get<std::string>();
  ctx.SetComponent(typeName);
  const TypeInfo* type = TypeRegistry::Get().Find(typeName);
  // makeComponent is empty for an abstract type or one without a default constructor, unless its
  // registration supplied a maker.
  if (!type || type->category != TypeCategory::Component || !type->makeComponent) {
    ctx.Error("unknown component type '" + typeName + "'");
    return false;
  }
  Component* c = so.AddComponent(*type);
  if (!c) {
    ctx.Error("component type '" + typeName + "' cannot be created");
    return false;
  }
  if (auto it = j.find("enabled"); it != j.end()) {
    if (it->is_boolean())
      c->setEnabled(it->get<bool>());
    else
      ctx.Error("enabled is true or false");
  }
  // The entry's own keys beside the component's fields; read in place, as a copy of every
  // entry was a good part of building a scene.
  return ReadRecord(DataOf(c), *type, j, ctx, {"type", "enabled", "comment"});
}

void SceneReader::ApplyOverrides(const Json& overrides, LoadContext& ctx, const std::string& prefix,
                                 SceneObject& root) {
  FieldScope f(ctx, "overrides");
  if (!overrides.is_array()) {
    ctx.Error("overrides are a list of {\"object\", \"component\", \"fields\"}");
    return;
  }
  for (size_t i = 0; i < overrides.size(); ++i) {
    FieldScope fi(ctx, i);
    const Json& o = overrides[i];
    if (!o.is_object() || !o.contains("component") || !o["component"].is_string() || !o.contains("fields")) {
      ctx.Error("an override names a \"component\" and its \"fields\"");
      continue;
    }
    SceneObject* target = &root;
    if (o.contains("object")) {
      // With prefix "tree1/", an "object" of "crown" looks up "tree1/crown"; with no "object" the
      // root is meant.
      auto it = o["object"].is_string() ? ctx.ids().find(prefix + o["object"].get<std::string>()) : ctx.ids().end();
      if (it == ctx.ids().end()) {
        ctx.Error("override names missing prefab object " + o["object"].dump());
        continue;
      }
      target = it->second;
    }
    const std::string typeName = o["component"].get<std::string>();
    const TypeInfo* type = TypeRegistry::Get().Find(typeName);
    int index = 0;
    if (o.contains("index") && (!WholeNumber(o["index"], index) || index < 0)) {
      ctx.Error("an override's index is a whole number from 0, got " + JsonKind(o["index"]));
      continue;
    }
    Component* comp = nullptr;
    int seen = 0;
    // IsA counts derived types as well. If a box and a sphere collider both derive from Collider,
    // "Collider" with index 1 picks the second, since seen rises only on a match.
    if (type)
      for (auto& c : target->components())
        if (c->type().IsA(*type) && seen++ == index) {
          comp = c.get();
          break;
        }
    if (!comp) {
      ctx.Error("override: object '" + target->name() + "' has no " + typeName + " component");
      continue;
    }
    ctx.SetComponent(typeName);
    // Read with the component's own type, not the named one, so fields of a derived type can be
    // set through a base name.
    ReadRecord(DataOf(comp), comp->type(), o["fields"], ctx);
    ctx.SetComponent("");
  }
}

}  // namespace engine
