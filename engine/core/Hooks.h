#pragma once
// Which lifecycle hooks a component type overrides. Recorded once per type so the World only
// visits components for the hooks they actually implement.
#include <cstdint>
#include <type_traits>

namespace engine {

enum Hook : uint32_t {
  kHookAwake = 1u << 0,
  kHookOnEnable = 1u << 1,
  kHookStart = 1u << 2,
  kHookUpdate = 1u << 3,
  kHookFixedUpdate = 1u << 4,
  kHookLateUpdate = 1u << 5,
  kHookOnDisable = 1u << 6,
  kHookOnDestroy = 1u << 7,
  // One bit per contact hook: a pair kept touching reaches only the components that override
  // Stay, not every one that listens for it starting or ending.
  kHookTriggerEnter = 1u << 8,
  kHookTriggerStay = 1u << 9,
  kHookTriggerExit = 1u << 10,
  kHookCollisionEnter = 1u << 11,
  kHookCollisionStay = 1u << 12,
  kHookCollisionExit = 1u << 13,
  kHookTrigger = kHookTriggerEnter | kHookTriggerStay | kHookTriggerExit,        // any of them
  kHookCollision = kHookCollisionEnter | kHookCollisionStay | kHookCollisionExit,  // any of them
};

class Component;

template <class Sig>
using ComponentMember = Sig Component::*;

// A type overrides a hook when the member found by name lookup is not Component's own.
#define ENGINE_HOOK_BIT(T, fn, sig, bit) \
  (std::is_same_v<decltype(&T::fn), ::engine::ComponentMember<sig>> ? 0u : (bit))

}  // namespace engine
