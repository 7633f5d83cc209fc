#pragma once
// TypeOf<T>(): the registry entry of a C++ type. Types that were never declared still get an
// entry (named after the C++ type, with what TypeDefaults gives their kind), so
// AddComponent<T> always works.
#include <string>
#include <type_traits>
#include <typeinfo>

#include "engine/reflect/TypeInfo.h"

namespace engine {

std::string DemangleTypeName(const char* mangled);

// Filled in on a type's first sight. Kinds of object defined above the registry add their own
// with a partial specialisation beside their base class (components: Component.h), which is
// therefore always visible wherever such a type is complete.
template <class T, class = void>
struct TypeDefaults {
  static void Fill(TypeInfo&) {}
};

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
    TypeDefaults<T>::Fill(*slot);
  }
  return *slot;
}

template <class T>
const TypeInfo& TypeOf() {
  return MutableTypeOf<T>();
}

}  // namespace engine
