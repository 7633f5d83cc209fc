#pragma once
// Booting the shipped world in a test the way the executable does.
#include <gtest/gtest.h>

#include <string>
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

// At 60 frames a second: 24 frames of the boot's 0.4 s wait, the static scene in the 25th, the
// dynamic one in the 26th, which reports loading done (loads take one frame in fixed-step time).
inline constexpr int kLoadingDoneFrame = 26;

// Boots the game the way the executable does and lets the island settle for half a second; a
// failure says why (the log's errors, or loading taking other frames than kLoadingDoneFrame).
inline testing::AssertionResult Boot(test::TestWorld& tw) {
  std::vector<engine::ContentError> problems;
  if (!tw->sceneManager().LoadScene("Boot", engine::LoadSceneMode::Single, problems))
    return testing::AssertionFailure() << engine::FormatErrors(problems);
  auto done = [&] { return tw.log().Contains(engine::LogType::Warning, DynamicSceneLoader::kLoadingDoneMessage); };
  constexpr int kFrameLimit = 600;
  int frames = 0;
  while (!done() && frames < kFrameLimit) {
    tw.Step();
    ++frames;
  }
  if (!done())
    return testing::AssertionFailure() << "after " << frames << " frames:\n" << Entries(tw, engine::LogType::Error);
  if (frames != kLoadingDoneFrame)
    return testing::AssertionFailure() << "loading took " << frames << " frames, not " << kLoadingDoneFrame;
  tw.Step(30);
  return testing::AssertionSuccess();
}

}  // namespace e2e
