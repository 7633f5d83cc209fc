#include "engine/sdk/ServiceSystem.h"

namespace engine {

// Keeps no reference to the world.
ServiceSystem::ServiceSystem(World&) {}

}  // namespace engine
