#pragma once
// Scene pieces the game-core tests share: the world hub (level manager and save store), the
// inventory, the hero and the transition screen, wired the way the shipped world wires them.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include <unistd.h>

#include "core/GameMaterial.h"
#include "core/LevelManager.h"
#include "core/MaterialManager.h"
#include "core/SaveManager.h"
#include "support/TempStoreFile.h"
#include "support/TestWorld.h"

namespace core_test {

// The hub with four respawn points, the inventory, and the hero holding an unlit torch.
inline const char* kHubObjects = R"(
  {"id": "hub", "name": "LevelManager", "components": [
     {"type": "SaveManager"},
     {"type": "LevelManager", "saveManager": {"ref": "hub"}, "playerMovementController": {"ref": "hero"},
      "spawnPoints": [[0, 0, 0], [10, 0, 0], [20, 0, 0], [30, 0, 5]]},
     {"type": "MaterialManager"}]},
  {"id": "hero", "name": "Hero", "tag": "Player", "components": [
     {"type": "MovementController", "torch": {"ref": "torch"}}],
   "children": [{"id": "torch", "name": "Torch", "active": false}]}
)";

inline std::string Scene(const std::string& objects) { return "{\"objects\": [" + objects + "]}"; }
inline std::string HubScene() { return Scene(kHubObjects); }

inline GameMaterial* Material(const std::string& name) {
  return engine::Resources::Load<GameMaterial>(std::string(MaterialManager::kMaterialFolder) + "/" + name);
}

// Steps one frame at a time until `done` holds (at most `limit` seconds); returns the game time
// that had passed since the call.
inline float StepUntil(test::TestWorld& tw, const std::function<bool()>& done, float limit = 10.0f) {
  const float start = engine::Time::time;
  while (!done() && engine::Time::time - start < limit) tw.Step();
  return engine::Time::time - start;
}

// A store file of its own per test; the tag keeps test programs apart.
using TempStoreFile = test::TempStoreFile;

}  // namespace core_test
