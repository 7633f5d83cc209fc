#pragma once
// Weak handle to an Object: reads as empty once the target is destroyed.
// Hold Refs in fields; raw pointers only within one call.
#include <memory>
#include <type_traits>

#include "engine/object/Object.h"

namespace engine {

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target) : control_(target ? target->control() : nullptr) {}
  Ref(T& target) : control_(target.control()) {}
  template <class U, class = std::enable_if_t<std::is_base_of_v<T, U>>>
  Ref(const Ref<U>& other) : Ref(other.get()) {}

  T* get() const {
    if (!control_ || !control_->object) return nullptr;
    if constexpr (std::is_same_v<T, Object>) {
      return control_->object;
    } else {
      return static_cast<T*>(control_->object);
    }
  }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool empty() const { return get() == nullptr; }
  void reset() { control_.reset(); }

  friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
  friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }
  friend bool operator==(const Ref& a, std::nullptr_t) { return a.get() == nullptr; }

 private:
  std::shared_ptr<ObjectControl> control_;
};

}  // namespace engine
