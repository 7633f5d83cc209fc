#pragma once
// Booting the shipped world in a test the way the executable does, and a player's taps and keys.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/DynamicSceneLoader.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/RectTransform.h"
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

inline engine::InputSystem& InputOf(test::TestWorld& tw) { return tw->GetSystem<engine::InputSystem>(); }

// A finger lands on the middle of the named object and lifts a frame later.
inline void Tap(test::TestWorld& tw, const std::string& name) {
  engine::SceneObject* target = tw->Find(name);
  ASSERT_NE(target, nullptr) << name;
  auto* area = dynamic_cast<engine::RectTransform*>(&target->transform());
  ASSERT_NE(area, nullptr) << name;
  const engine::Vector2 at = area->GetWorldRect().center();
  InputOf(tw).PushTouch(0, at, engine::TouchAction::Down);
  tw.Step();
  InputOf(tw).PushTouch(0, at, engine::TouchAction::Up);
  tw.Step();
}

inline void PressKey(test::TestWorld& tw, engine::KeyCode key) {
  InputOf(tw).PushKey(key, true);
  tw.Step();
  InputOf(tw).PushKey(key, false);
  tw.Step();
}

}  // namespace e2e
