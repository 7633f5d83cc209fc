#pragma once
// The one World a fuzz target reads its inputs into: the shipped content beside it, an in-memory
// store, nothing logged (every input is expected to be refused, loudly, and that is no finding).
#include <memory>
#include <string>

#include "engine/core/World.h"

namespace fuzz {

engine::World& SharedWorld();
// A fresh folder under the system's temporary one, removed when the process ends.
const std::string& ScratchFolder();

}  // namespace fuzz
