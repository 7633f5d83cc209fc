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

// A store file of its own per test, removed afterwards.
class TempStoreFile {
 public:
  explicit TempStoreFile(const std::string& tag)
      : path_(std::filesystem::temp_directory_path() /
              ("isleforge-core-" + tag + "-" + std::to_string(::getpid()) + ".db")) {
    Remove();
  }
  ~TempStoreFile() { Remove(); }
  std::string path() const { return path_.string(); }

 private:
  void Remove() {
    std::error_code ec;
    for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(path_.string() + suffix, ec);
  }
  std::filesystem::path path_;
};

}  // namespace core_test
