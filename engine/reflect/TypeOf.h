#pragma once
// TypeOf<T>(): the registry entry of a C++ type. Types that were never declared still get an
// entry (named after the C++ type, with their hook mask), so AddComponent<T> always works.
#include <string>
#include <type_traits>
#include <typeinfo>

#include "engine/core/Component.h"
#include "engine/reflect/TypeInfo.h"

namespace engine {

std::string DemangleTypeName(const char* mangled);

template <class T>
struct TypeSlot {
  static inline TypeInfo* info = nullptr;
};

template <class T>
TypeInfo& MutableTypeOf() {
  TypeInfo*& slot = TypeSlot<T>::info;
  if (!slot) {
    slot = &TypeRegistry::Get().Entry(typeid(T).name());
    if (slot->fullName.empty()) {
      slot->fullName = DemangleTypeName(typeid(T).name());
      const auto colon = slot->fullName.rfind("::");
      slot->name = colon == std::string::npos ? slot->fullName : slot->fullName.substr(colon + 2);
    }
    slot->hookMask = HookMaskOf<T>();
    if constexpr (std::is_base_of_v<Component, T> && !std::is_abstract_v<T> &&
                  std::is_default_constructible_v<T>) {
      if (!slot->makeComponent) slot->makeComponent = [] { return static_cast<Component*>(new T()); };
    }
  }
  return *slot;
}

template <class T>
const TypeInfo& TypeOf() {
  return MutableTypeOf<T>();
}

}  // namespace engine
