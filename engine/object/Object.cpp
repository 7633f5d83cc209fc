/*
 * Gives each object a unique, growing id and a shared control block whose back pointer is cleared
 * on destruction, emptying weak handles.
 */
#include "engine/object/Object.h"

#include <atomic>

namespace engine {

namespace {
std::atomic<uint64_t> nextId{1};
}

Object::Object() : id_(nextId.fetch_add(1, std::memory_order_relaxed)), control_(std::make_shared<ObjectControl>()) {
  control_->object = this;
}

Object::~Object() { control_->object = nullptr; }

uint64_t Object::LastCreatedId() { return nextId.load(std::memory_order_relaxed) - 1; }

}  // namespace engine
