/*
 * Copies a hierarchy by writing it to JSON in memory and building a new tree from that. Every
 * object gets a local id before anything is written, so a reference can be expressed even when its
 * target comes later in the tree. The externals gathered while saving are handed to the load
 * context before the build.
 */
#include "engine/content/Cloner.h"

#include "engine/core/World.h"
#include "engine/platform/Log.h"
#include "engine/reflect/Codec.h"
#include "engine/content/SceneReader.h"

namespace engine {

namespace {

void AssignIds(const SceneObject& so, SaveContext& ctx) {
  // The right side is evaluated before the insertion, so starting from an empty map the root is
  // c0, its first child c1 and that child's first child c2.
  ctx.localIds()[&so] = "c" + std::to_string(ctx.localIds().size());
  for (Transform* c : so.transform().children()) AssignIds(c->sceneObject(), ctx);
}

Json WriteObject(const SceneObject& so, SaveContext& ctx) {
  Json j;
  j["id"] = ctx.LocalId(&so);
  j["name"] = so.name();
  j["tag"] = so.tag();
  j["layer"] = so.layer();
  if (!so.activeSelf()) j["active"] = false;
  const Transform& t = so.transform();
  const TypeInfo& tt = t.type();
  if (&tt != &TypeOf<Transform>()) j["rect"] = WriteRecord(DataOf(&t), tt, ctx);
  j["position"] = Codec<Vector3>::Write(t.localPosition(), ctx);
  j["rotation"] = Codec<Quaternion>::Write(t.localRotation(), ctx);
  j["scale"] = Codec<Vector3>::Write(t.localScale(), ctx);
  Json comps = Json::array();
  for (auto& c : so.components()) {
    // The transform is listed among the components but has already been written through the keys
    // above.
    if (c.get() == &t) continue;
    Json cj = WriteRecord(DataOf(c.get()), c->type(), ctx);
    cj["type"] = c->type().name;
    if (!c->enabled()) cj["enabled"] = false;
    comps.push_back(std::move(cj));
  }
  j["components"] = std::move(comps);
  Json kids = Json::array();
  for (Transform* c : t.children()) kids.push_back(WriteObject(c->sceneObject(), ctx));
  j["children"] = std::move(kids);
  return j;
}

}  // namespace

SceneObject& Cloner::Clone(const SceneObject& original, Transform* parent) {
  SaveContext save;
  AssignIds(original, save);
  const Json data = WriteObject(original, save);
  LoadContext load(&world_, "<copy of " + original.name() + ">");
  load.externals() = save.externals();
  load.AllowExternals();
  // Held back until the fields and the deferred work are done, so no object wakes half built. Each
  // path below has to reach ResumeAwake.
  world_.SuspendAwake();
  SceneReader reader(world_);
  SceneObject* copy = reader.BuildTree(data, load, parent, nullptr);
  load.RunDeferred();
  for (const auto& p : load.problems()) Log::Error("Copy of '" + original.name() + "': " + p.ToString());
  // The caller is promised a reference, so a tree that could not be built is replaced by a bare
  // object of the same name.
  if (!copy) copy = &world_.CreateObject(original.name(), parent);
  world_.ResumeAwake();
  return *copy;
}

}  // namespace engine
