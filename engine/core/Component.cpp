/*
 * Forwards a component's lookups to its owner and has the World react when enabled changes; the
 * lookups need owner_ to be set.
 */
#include "engine/core/Component.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

namespace engine {

Component::~Component() = default;

Transform& Component::transform() const { return owner_->transform(); }
World& Component::world() const { return owner_->world(); }
const std::string& Component::name() const { return owner_->name(); }
const std::string& Component::tag() const { return owner_->tag(); }
bool Component::CompareTag(std::string_view t) const { return owner_->CompareTag(t); }

uint32_t Component::hookMask() const { return type().hookMask; }

void Component::setEnabled(bool on) {
  if (enabled_ == on) return;
  enabled_ = on;
  // Before the component has an owner, only the flag is stored.
  if (owner_) owner_->world().RefreshComponent(*this);
}

bool Component::isActiveAndEnabled() const { return life_.live; }

}  // namespace engine
