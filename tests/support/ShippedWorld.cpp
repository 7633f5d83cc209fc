/*
 * Boots the shipped game in a TestWorld, stepping until the loader's done message appears in the
 * captured log, then checks the frame count.
 */
#include "support/ShippedWorld.h"

#include <string>
#include <vector>

#include "core/DynamicSceneLoader.h"

namespace test {

namespace {
// Bounds the wait: 600 frames are ten seconds at 60 a second.
constexpr int kFrameLimit = 600;
constexpr int kSettleFrames = 30;
}  // namespace

testing::AssertionResult BootShippedWorld(TestWorld& tw) {
  std::vector<engine::ContentError> problems;
  if (!tw->sceneManager().LoadScene("Boot", engine::LoadSceneMode::Single, problems))
    return testing::AssertionFailure() << engine::FormatErrors(problems);
  auto done = [&] { return tw.log().Contains(engine::LogType::Warning, DynamicSceneLoader::kLoadingDoneMessage); };
  int frames = 0;
  while (!done() && frames < kFrameLimit) {
    tw.Step();
    ++frames;
  }
  // The loop also ends at the limit, so the log decides, not the count.
  if (!done()) {
    std::string errors;
    for (const auto& e : tw.log().entries())
      if (e.type == engine::LogType::Error) errors += e.message + "\n";
    return testing::AssertionFailure() << "not loaded after " << frames << " frames:\n" << errors;
  }
  // Finishing early fails too.
  if (frames != kLoadingDoneFrame)
    return testing::AssertionFailure() << "loading took " << frames << " frames, not " << kLoadingDoneFrame;
  tw.Step(kSettleFrames);
  return testing::AssertionSuccess();
}

}  // namespace test
