/*
 * Builds a type's registry entry while static objects are initialised. The macro's static bool
 * calls RegisterType, which sets the name, base and category, runs the declaration body on a
 * TypeBuilder and then publishes the entry. The builder wraps member pointers in closures over
 * void*, so users of the registry need no C++ type: SelfOf restores the object pointer, Codec
 * converts fields and ArgTraits converts call arguments.
 */
#pragma once
// Declaring a type for data, cloning, calls by name and the developer inspectors:
//
//   REFLECT_TYPE(MaterialManager, Behaviour) {   // game/core/MaterialManager.cpp
//     t.method("AddResources", &MaterialManager::AddResources, engine::kConsoleFunction);
//     t.staticField("instance", &MaterialManager::instance);
//   }
//
// Put the declaration in the type's .cpp file, which includes this header (and
// engine/content/ObjectCodecs.h when a field is a Ref<> or a data asset: without it such a
// field does not compile, "incomplete type Codec<Ref<...>>"). Enumerations are declared with
// REFLECT_ENUM.
#include <string>
#include <type_traits>

#include "engine/reflect/Codec.h"
#include "engine/reflect/TypeOf.h"

namespace engine {

// An Object-derived instance must arrive as a void* made from its Object*. Going back through
// Object lets the compiler apply the base offset, which a direct cast from void* to T* would miss
// when Object is not at the start of T. Other types must arrive as their own T*.
template <class T>
T* SelfOf(void* p) {
  if constexpr (std::is_base_of_v<Object, T>)
    return static_cast<T*>(static_cast<Object*>(p));
  else
    return static_cast<T*>(p);
}
template <class T>
const T* SelfOf(const void* p) {
  if constexpr (std::is_base_of_v<Object, T>)
    return static_cast<const T*>(static_cast<const Object*>(p));
  else
    return static_cast<const T*>(p);
}


// ---- method arguments ----
template <class A>
struct ArgTraits;
template <>
struct ArgTraits<int> {
  static constexpr ArgKind kind = ArgKind::Int;
  // Numbers and bools convert: 2.9f gives 2, since the cast truncates toward zero, and true gives
  // 1. Text, objects and an empty value give 0.
  static int From(const Value& v) {
    if (auto* i = std::get_if<int>(&v)) return *i;
    if (auto* f = std::get_if<float>(&v)) return static_cast<int>(*f);
    if (auto* b = std::get_if<bool>(&v)) return *b ? 1 : 0;
    return 0;
  }
};
template <>
struct ArgTraits<float> {
  static constexpr ArgKind kind = ArgKind::Float;
  static float From(const Value& v) {
    if (auto* f = std::get_if<float>(&v)) return *f;
    if (auto* i = std::get_if<int>(&v)) return static_cast<float>(*i);
    return 0.0f;
  }
};
template <>
struct ArgTraits<bool> {
  static constexpr ArgKind kind = ArgKind::Bool;
  static bool From(const Value& v) {
    if (auto* b = std::get_if<bool>(&v)) return *b;
    if (auto* i = std::get_if<int>(&v)) return *i != 0;
    return false;
  }
};
template <>
struct ArgTraits<std::string> {
  static constexpr ArgKind kind = ArgKind::String;
  // Other kinds are rendered as text, so the int 5 arrives as the string 5.
  static std::string From(const Value& v) {
    if (auto* s = std::get_if<std::string>(&v)) return *s;
    return ValueToString(v);
  }
};
template <class P>
struct ArgTraits<P*> {
  static_assert(std::is_base_of_v<Object, std::remove_const_t<P>>, "pointer arguments must be engine objects");
  static constexpr ArgKind kind = ArgKind::Object;
  // An object of another type gives null, as does a value holding no object reference, so a method
  // taking a pointer must cope with null.
  static P* From(const Value& v) {
    if (auto* r = std::get_if<Ref<Object>>(&v)) return dynamic_cast<P*>(r->get());
    return nullptr;
  }
};

template <class T>
class TypeBuilder {
 public:
  explicit TypeBuilder(TypeInfo& info) : info_(info) {}
  TypeInfo& info() { return info_; }

  template <class F>
  TypeBuilder& field(const std::string& name, F T::*member, uint32_t markers = 0) {
    FieldInfo f;
    f.name = name;
    f.kind = Codec<F>::Kind();
    f.markers = markers;
    f.read = [member](void* obj, const Json& j, LoadContext& ctx) {
      return Codec<F>::Read(SelfOf<T>(obj)->*member, j, ctx);
    };
    f.write = [member](const void* obj, SaveContext& ctx) { return Codec<F>::Write(SelfOf<T>(obj)->*member, ctx); };
    info_.fields.push_back(std::move(f));
    return *this;
  }

  // A value reached through accessors (for example a component's enabled flag).
  template <class F>
  TypeBuilder& property(const std::string& name, F (T::*get)() const, void (T::*set)(F), uint32_t markers = 0) {
    FieldInfo f;
    f.name = name;
    f.kind = Codec<std::decay_t<F>>::Kind();
    f.markers = markers;
    f.read = [set](void* obj, const Json& j, LoadContext& ctx) {
      // Read into a local first, so the setter runs once with a complete value and not at all when
      // reading fails.
      std::decay_t<F> v{};
      if (!Codec<std::decay_t<F>>::Read(v, j, ctx)) return false;
      (SelfOf<T>(obj)->*set)(v);
      return true;
    };
    f.write = [get](const void* obj, SaveContext& ctx) {
      return Codec<std::decay_t<F>>::Write((SelfOf<T>(obj)->*get)(), ctx);
    };
    info_.fields.push_back(std::move(f));
    return *this;
  }

  template <class R>
  TypeBuilder& method(const std::string& name, R (T::*fn)(), uint32_t markers = 0) {
    // The invoke signature returns void, so the method's result is dropped.
    info_.methods.push_back({name, ArgKind::None, markers, [fn](void* obj, const Value&) { (SelfOf<T>(obj)->*fn)(); }});
    return *this;
  }
  template <class R>
  TypeBuilder& method(const std::string& name, R (T::*fn)() const, uint32_t markers = 0) {
    info_.methods.push_back({name, ArgKind::None, markers, [fn](void* obj, const Value&) { (SelfOf<T>(obj)->*fn)(); }});
    return *this;
  }
  template <class R, class A>
  TypeBuilder& method(const std::string& name, R (T::*fn)(A), uint32_t markers = 0) {
    using Arg = std::remove_cv_t<std::remove_reference_t<A>>;
    // Arg is A without its reference and const, so a method taking const std::string& uses
    // ArgTraits<std::string>. The converted argument is a temporary that ends with the call; the
    // method must not keep a reference to it.
    info_.methods.push_back({name, ArgTraits<Arg>::kind, markers, [fn](void* obj, const Value& v) {
                               (SelfOf<T>(obj)->*fn)(ArgTraits<Arg>::From(v));
                             }});
    return *this;
  }

  template <class F>
  TypeBuilder& staticField(const std::string& name, F* variable, uint32_t markers = 0) {
    StaticFieldInfo s;
    s.name = name;
    s.markers = markers;
    // A pointer to an engine object is shown as the name of the object's run-time type, or null,
    // and set refuses to change it.
    if constexpr (std::is_pointer_v<F> && std::is_base_of_v<Object, std::remove_pointer_t<F>>) {
      s.kind = "instance";
      s.get = [variable]() { return *variable ? Json(DemangleTypeName(typeid(**variable).name())) : Json(nullptr); };
      s.set = [](const Json&) { return false; };
    } else {
      s.kind = Codec<F>::Kind();
      s.get = [variable]() {
        SaveContext ctx;
        return Codec<F>::Write(*variable, ctx);
      };
      s.set = [variable](const Json& j) {
        // This context has no world or file and dies on return, so the caller learns whether the
        // read succeeded but not the recorded problems.
        LoadContext ctx(nullptr, "");
        return Codec<F>::Read(*variable, j, ctx);
      };
    }
    info_.staticFields.push_back(std::move(s));
    return *this;
  }

 private:
  TypeInfo& info_;
};

template <class T, class Base>
bool RegisterType(const std::string& name, void (*declare)(TypeBuilder<T>&)) {
  TypeInfo& t = MutableTypeOf<T>();
  const auto colon = name.rfind("::");
  // Keeps what follows the last "::", so engine::Camera is named Camera.
  t.name = colon == std::string::npos ? name : name.substr(colon + 2);
  if constexpr (!std::is_void_v<Base>) {
    static_assert(std::is_base_of_v<Base, T>, "the declared base must be a base of the type");
    // The base may not be declared yet, because initialisation order across source files is not
    // fixed. MutableTypeOf makes its entry on demand and the base's own declaration later fills
    // that same entry, so this pointer stays valid.
    t.base = &MutableTypeOf<Base>();
  }
  if constexpr (std::is_base_of_v<Component, T>) {
    t.category = TypeCategory::Component;
  } else if constexpr (std::is_base_of_v<Asset, T>) {
    t.category = TypeCategory::Asset;
    // new T() would not compile for an abstract type or one without a default constructor, so
    // those get no factory here.
    if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>)
      t.makeAsset = [] { return static_cast<Asset*>(new T()); };
  } else {
    t.category = TypeCategory::Record;
  }
  TypeBuilder<T> builder(t);
  declare(builder);
  // Must follow the naming above, because Publish indexes the entry by t.name.
  TypeRegistry::Get().Publish(t);
  return true;
}

}  // namespace engine

#define ENGINE_CAT2(a, b) a##b
// The extra level lets __COUNTER__ expand to its number before ## pastes it.
#define ENGINE_CAT(a, b) ENGINE_CAT2(a, b)
// ID is expanded once as an argument, so its uses share one counter value. The function is
// declared first because the static bool takes its address; the braces written after the macro
// become its body, with t as the builder.
#define ENGINE_REFLECT_IMPL(T, NAME, BASE, ID)                                                   \
  static void ID(::engine::TypeBuilder<T>&);                                                    \
  [[maybe_unused]] static const bool ENGINE_CAT(ID, _registered) = ::engine::RegisterType<T, BASE>(NAME, &ID); \
  static void ID([[maybe_unused]] ::engine::TypeBuilder<T>& t)
// Declares T (named as written, namespaces dropped in data) with its base type (void for none).
#define REFLECT_TYPE(T, BASE) ENGINE_REFLECT_IMPL(T, #T, BASE, ENGINE_CAT(engine_reflect_, __COUNTER__))
#define REFLECT_TYPE_NAMED(T, NAME, BASE) ENGINE_REFLECT_IMPL(T, NAME, BASE, ENGINE_CAT(engine_reflect_, __COUNTER__))
// REFLECT_ENUM(RenderingMode, {"Outside", 0}, {"Dungeons", 1}, {"Sanctuary", 2});
#define REFLECT_ENUM(E, ...)                                                            \
  [[maybe_unused]] static const bool ENGINE_CAT(engine_enum_, __COUNTER__) = \
      ::engine::RegisterEnum<E>(#E, {__VA_ARGS__})
