#pragma once
// The type registry: one declaration per type lists its fields, methods, static fields and base.
// Scene loading, cloning, delayed calls, event lists, animation events and the developer
// inspectors all read it.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/reflect/ReflectFwd.h"
#include "engine/reflect/Value.h"

namespace engine {

class Object;
class Component;
class Asset;

enum Marker : uint32_t {
  kNoMarker = 0,
  kConsoleField = 1u << 0,
  kDebugField = 1u << 1,
  kConsoleFunction = 1u << 2,
  kHideInData = 1u << 3,  // reflected for inspectors but never read from scene data
  kNotNegative = 1u << 4,  // an amount or count: data giving a negative number is an error
};

enum class ArgKind { None, Bool, Int, Float, String, Object };

struct FieldInfo {
  std::string name;
  std::string kind;  // "int", "float", "Vector3", "list<GameMaterial>", ... for messages and inspectors
  uint32_t markers = 0;
  // Reads the field from data; on failure appends to the context's errors and returns false.
  std::function<bool(void* obj, const Json& value, LoadContext& ctx)> read;
  std::function<Json(const void* obj, SaveContext& ctx)> write;
};

struct MethodInfo {
  std::string name;
  ArgKind arg = ArgKind::None;
  uint32_t markers = 0;
  std::function<void(void* obj, const Value& arg)> invoke;
};

struct StaticFieldInfo {
  std::string name;
  std::string kind;
  uint32_t markers = 0;
  std::function<Json()> get;
  std::function<bool(const Json&)> set;
};

enum class TypeCategory { Unregistered, Component, Asset, Record };

struct TypeInfo {
  std::string name;       // the name scene data uses
  std::string fullName;   // with namespaces
  const TypeInfo* base = nullptr;
  // A small number of its own, given when the entry is made: tables indexed by it stand in
  // for casts (see ComponentAs).
  uint32_t id = 0;
  TypeCategory category = TypeCategory::Unregistered;
  uint32_t hookMask = 0;
  std::function<Component*()> makeComponent;
  std::function<Asset*()> makeAsset;
  std::vector<FieldInfo> fields;
  std::vector<MethodInfo> methods;
  std::vector<StaticFieldInfo> staticFields;

  bool IsA(const TypeInfo& other) const;
  // Lookups walk the base chain, the most derived declaration first.
  const FieldInfo* FindField(const std::string& n) const;
  const MethodInfo* FindMethod(const std::string& n) const;                 // any arity, no-arg preferred
  const MethodInfo* FindMethod(const std::string& n, bool withArg) const;  // exact arity
  // Every field, base type's first.
  std::vector<const FieldInfo*> AllFields() const;
  std::vector<const MethodInfo*> AllMethods() const;
};

class TypeRegistry {
 public:
  static TypeRegistry& Get();
  TypeInfo& Entry(const std::string& key);  // by C++ type key (typeid name)
  void Publish(TypeInfo& t);                 // makes a registered type findable by its names
  const TypeInfo* Find(const std::string& name) const;
  std::vector<const TypeInfo*> All() const;

 private:
  std::map<std::string, std::unique_ptr<TypeInfo>> byKey_;
  std::map<std::string, TypeInfo*> byName_;
};

}  // namespace engine
