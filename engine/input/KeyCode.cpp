/*
 * Maps key codes to their spelled names and back through one table generated from the enum's own
 * list, and registers those names with the reflection layer.
 */
#include "engine/input/KeyCode.h"

#include <utility>
#include <vector>

#include "engine/reflect/Codec.h"

namespace engine {

namespace {

// Expanded from the same list as the enum, so an entry's index equals its KeyCode value.
const char* const kNames[] = {
#define ENGINE_KEY_NAME(name) #name,
    ENGINE_KEY_CODES(ENGINE_KEY_NAME)
#undef ENGINE_KEY_NAME
};

std::vector<std::pair<std::string, int>> AllKeyNames() {
  std::vector<std::pair<std::string, int>> out;
  for (int i = 0; i < kKeyCodeCount; ++i) out.emplace_back(kNames[i], i);
  return out;
}

[[maybe_unused]] const bool kRegistered = RegisterEnum<KeyCode>("KeyCode", AllKeyNames());

}  // namespace

const char* KeyCodeName(KeyCode key) {
  const int i = static_cast<int>(key);
  return i >= 0 && i < kKeyCodeCount ? kNames[i] : "";
}

KeyCode KeyCodeFromName(const std::string& name) {
  for (int i = 0; i < kKeyCodeCount; ++i)
    if (name == kNames[i]) return static_cast<KeyCode>(i);
  return KeyCode::None;
}

}  // namespace engine
