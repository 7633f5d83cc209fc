#pragma once
// Codecs of references: to scene objects and components ({"ref": "id"}, optionally with
// "component" and "index"), and to data assets by path. Include this in a .cpp that declares a
// field of such a type.
#include <string>
#include <type_traits>

#include "engine/core/SceneObject.h"
#include "engine/reflect/Codec.h"

namespace engine {

// Resolves an object reference from data; null when the text names nothing (errors reported).
SceneObject* ResolveObjectRef(const Json& j, LoadContext& ctx, std::string* componentName, int* index);
Json WriteObjectRef(const Object* target, SaveContext& ctx);
Asset* ResolveAssetRef(const Json& j, const TypeInfo& type, LoadContext& ctx);

// References to scene objects and components: {"ref": "id"} (optionally "component" and
// "index" when the object holds several of a kind), or null. A clone's copy also points at
// objects outside itself with {"ext": n}.
template <class T>
struct Codec<Ref<T>> {
  static bool Read(Ref<T>& r, const Json& j, LoadContext& ctx) {
    r.reset();
    if (j.is_null()) return true;
    Ref<T>* slot = &r;
    const Json copy = j;
    ctx.Defer([slot, copy](LoadContext& c) {
      std::string compName;
      int index = 0;
      SceneObject* so = ResolveObjectRef(copy, c, &compName, &index);
      if (!so) return;
      if constexpr (std::is_same_v<T, SceneObject> || std::is_same_v<T, Object>) {
        *slot = Ref<T>(so);
      } else if constexpr (std::is_base_of_v<Component, T>) {
        int seen = 0;
        for (auto& comp : so->components()) {
          auto* t = dynamic_cast<T*>(comp.get());
          if (!t) continue;
          if (!compName.empty() && !comp->type().IsA(*TypeRegistry::Get().Find(compName))) continue;
          if (seen++ == index) {
            *slot = Ref<T>(t);
            return;
          }
        }
        c.Error("object '" + so->name() + "' has no " + TypeOf<T>().name + " component" +
                (index > 0 ? " number " + std::to_string(index) : std::string()));
      }
    });
    return true;
  }
  static Json Write(const Ref<T>& r, SaveContext& ctx) { return WriteObjectRef(r.get(), ctx); }
  static std::string Kind() { return "Ref<" + TypeOf<T>().name + ">"; }
};

// Data assets by path: "GameMaterial/Wood", or null.
template <class T>
struct Codec<T*, std::enable_if_t<std::is_base_of_v<Asset, std::remove_const_t<T>>>> {
  using A = std::remove_const_t<T>;
  static bool Read(T*& p, const Json& j, LoadContext& ctx) {
    p = nullptr;
    if (j.is_null()) return true;
    Asset* a = ResolveAssetRef(j, TypeOf<A>(), ctx);
    if (!a) return false;
    p = static_cast<A*>(a);
    return true;
  }
  static Json Write(T* p, SaveContext&) { return p ? Json(p->assetPath()) : Json(nullptr); }
  static std::string Kind() { return TypeOf<A>().name; }
};

}  // namespace engine
