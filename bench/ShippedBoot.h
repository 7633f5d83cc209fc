// Booting the shipped world in a bench: a quiet World and the steps to the end of loading.
#pragma once

#include <memory>
#include <thread>
#include <vector>

#include "core/DynamicSceneLoader.h"
#include "engine/content/SceneManager.h"
#include "engine/core/World.h"
#include "engine/platform/Log.h"

namespace bench {

inline constexpr float kFrame = 1.0f / 60.0f;

inline std::unique_ptr<engine::World> NewWorld() {
  engine::WorldOptions o;
  o.logToStderr = false;
  return std::make_unique<engine::World>(std::move(o));
}

// Loads "Boot" and steps until the dynamic scene's loader has finished; false when it did not.
inline bool Boot(engine::World& world, engine::LogCapture& log) {
  std::vector<engine::ContentError> problems;
  if (!world.sceneManager().LoadScene("Boot", engine::LoadSceneMode::Single, problems)) return false;
  for (int f = 0; f < 20000; ++f) {
    if (log.Contains(engine::LogType::Warning, DynamicSceneLoader::kLoadingDoneMessage)) return true;
    world.Step(kFrame);
    std::this_thread::yield();  // a window-style world reads its scenes on a worker thread
  }
  return false;
}

}  // namespace bench
