/*
 * Looks up types and their members. The registry makes one entry per C++ type key and holds it by
 * unique_ptr, so its address stays fixed and can serve as the type's identity, as a base link and
 * in the name index. Member queries start at one entry and follow the base links.
 */
#include "engine/reflect/TypeInfo.h"

namespace engine {

bool TypeInfo::IsA(const TypeInfo& other) const {
  for (const TypeInfo* t = this; t; t = t->base)
    if (t == &other) return true;
  return false;
}

const FieldInfo* TypeInfo::FindField(const std::string& n) const {
  for (const TypeInfo* t = this; t; t = t->base)
    for (const FieldInfo& f : t->fields)
      if (f.name == n) return &f;
  return nullptr;
}

const MethodInfo* TypeInfo::FindMethod(const std::string& n) const {
  // A no-argument method wins even when inherited: Play() in a base is chosen before Play(int) in
  // the derived type.
  if (const MethodInfo* m = FindMethod(n, false)) return m;
  return FindMethod(n, true);
}

const MethodInfo* TypeInfo::FindMethod(const std::string& n, bool withArg) const {
  for (const TypeInfo* t = this; t; t = t->base)
    for (const MethodInfo& m : t->methods)
      if (m.name == n && (m.arg != ArgKind::None) == withArg) return &m;
  return nullptr;
}

std::vector<const FieldInfo*> TypeInfo::AllFields() const {
  std::vector<const TypeInfo*> chain;
  // Inserting at the front reverses the derived-to-base walk, so the root type comes first.
  for (const TypeInfo* t = this; t; t = t->base) chain.insert(chain.begin(), t);
  std::vector<const FieldInfo*> out;
  for (const TypeInfo* t : chain)
    for (const FieldInfo& f : t->fields) out.push_back(&f);
  return out;
}

std::vector<const MethodInfo*> TypeInfo::AllMethods() const {
  std::vector<const TypeInfo*> chain;
  for (const TypeInfo* t = this; t; t = t->base) chain.insert(chain.begin(), t);
  std::vector<const MethodInfo*> out;
  for (const TypeInfo* t : chain)
    for (const MethodInfo& m : t->methods) out.push_back(&m);
  return out;
}

TypeRegistry& TypeRegistry::Get() {
  static TypeRegistry registry;
  return registry;
}

TypeInfo& TypeRegistry::Entry(const std::string& key) {
  auto& slot = byKey_[key];
  if (!slot) {
    slot = std::make_unique<TypeInfo>();
    // The lookup above has already added the slot, so the first id is 1 and 0 is never given out.
    slot->id = static_cast<uint32_t>(byKey_.size());
  }
  return *slot;
}

void TypeRegistry::Publish(TypeInfo& t) {
  // A later type with the same short name takes that name over in the index.
  byName_[t.name] = &t;
  if (!t.fullName.empty()) byName_[t.fullName] = &t;
}

const TypeInfo* TypeRegistry::Find(const std::string& name) const {
  auto it = byName_.find(name);
  return it == byName_.end() ? nullptr : it->second;
}

std::vector<const TypeInfo*> TypeRegistry::All() const {
  std::vector<const TypeInfo*> out;
  for (auto& [k, t] : byKey_)
    if (t->category != TypeCategory::Unregistered) out.push_back(t.get());
  return out;
}

}  // namespace engine
