#pragma once
// Base of everything that lives in a World and can be referred to weakly: scene objects,
// components and data assets. The control block lets Ref<T> see a destroyed target as empty.
#include <cstdint>
#include <memory>
#include <string>

namespace engine {

class Object;
struct TypeInfo;

struct ObjectControl {
  Object* object = nullptr;
};

class Object {
 public:
  Object();
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  uint64_t instanceId() const { return id_; }
  // The id the newest Object got (ids only grow): when it has not moved, nothing was created.
  static uint64_t LastCreatedId();
  const std::shared_ptr<ObjectControl>& control() const { return control_; }
  bool alive() const { return control_->object != nullptr; }

  // The reflected type; set by whoever creates the object (factories, AddComponent).
  const TypeInfo& type() const { return *type_; }
  const TypeInfo* typeOrNull() const { return type_; }
  void setType(const TypeInfo* t) { type_ = t; }

 protected:
  // After this, every Ref to the object reads as empty. The memory is released by the owner.
  void MarkDestroyed() { control_->object = nullptr; }

 private:
  uint64_t id_;
  std::shared_ptr<ObjectControl> control_;
  const TypeInfo* type_ = nullptr;
};

// The data pointer reflected fields and methods of an Object are called with: always the
// address of its Object part, whatever the most derived type.
inline void* DataOf(Object* o) { return static_cast<void*>(o); }
inline const void* DataOf(const Object* o) { return static_cast<const void*>(o); }

}  // namespace engine
