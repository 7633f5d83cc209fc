#pragma once
#include <ostream>

namespace engine {
class KeyValueStore;
}

namespace app {

// Every stored key with its kind and value, one JSON object a line, sorted by key.
void DumpSave(const engine::KeyValueStore& store, std::ostream& out);

}  // namespace app
