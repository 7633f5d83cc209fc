#pragma once
// Booting the shipped world in a test the way the executable does.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "core/DynamicSceneLoader.h"
#include "engine/reflect/ContentError.h"
#include "support/TestWorld.h"

namespace e2e {

// Every entry of the given type, one per line, for failure messages.
inline std::string Entries(test::TestWorld& tw, engine::LogType type) {
  std::string out;
  for (const auto& e : tw.log().entries())
    if (e.type == type) out += e.message + "\n";
  return out;
}

// Boots the game the way the executable does and lets the island settle; a failure says why.
inline testing::AssertionResult Boot(test::TestWorld& tw) {
  std::vector<engine::ContentError> problems;
  if (!tw->sceneManager().LoadScene("Boot", engine::LoadSceneMode::Single, problems))
    return testing::AssertionFailure() << engine::FormatErrors(problems);

  // The scenes are read on a worker thread, so the frames are bounded and so is the real time.
  constexpr int kMaxFrames = 20000;
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  int frames = 0;
  while (!tw.log().Contains(engine::LogType::Warning, DynamicSceneLoader::kLoadingDoneMessage) && frames < kMaxFrames &&
         std::chrono::steady_clock::now() < until) {
    tw.Step();
    ++frames;
    std::this_thread::yield();
  }
  if (!tw.log().Contains(engine::LogType::Warning, DynamicSceneLoader::kLoadingDoneMessage))
    return testing::AssertionFailure() << "after " << frames << " frames:\n" << Entries(tw, engine::LogType::Error);
  tw.Step(30);
  return testing::AssertionSuccess();
}

}  // namespace e2e
