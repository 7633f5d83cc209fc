// The scene manager's scene-loaded event: once per successful load, after the scene woke, with
// its mode; never for a load that failed.
#include <gtest/gtest.h>

#include "engine/content/SceneManager.h"
#include "engine/core/Scene.h"
#include "support/TestWorld.h"

TEST(SceneLoaded, IsRaisedOncePerLoadThatSucceededAfterItsObjectsExist) {
  test::TestWorldOptions options;
  options.strict = false;
  test::TestWorld tw(std::move(options));
  std::vector<std::string> heard;
  tw->sceneManager().sceneLoaded.Add([&](engine::Scene& scene, engine::LoadSceneMode mode) {
    // Looked up inside the handler, so "with marker" in the text proves the objects existed when
    // the event was raised, not just after the load returned.
    const bool found = tw->Find("Marker") != nullptr;
    heard.push_back(scene.name() + (mode == engine::LoadSceneMode::Additive ? " additive" : " single") +
                    (found ? " with marker" : ""));
  });
  std::vector<engine::ContentError> problems;
  tw->sceneManager().LoadSceneFromText("first", R"({"objects": [{"name": "Marker"}]})",
                                       engine::LoadSceneMode::Single, problems);
  tw->sceneManager().LoadSceneFromText("second", R"({"objects": [{"name": "Other"}]})",
                                       engine::LoadSceneMode::Additive, problems);
  // Checked before the broken load because all the loads share this list; entries found afterwards
  // can come from that one alone.
  EXPECT_TRUE(problems.empty());
  // A component type that isn't known makes the load fail, which must leave no entry in the heard
  // list.
  tw->sceneManager().LoadSceneFromText("broken", R"({"objects": [{"name": "X", "components": [{"type": "Nope"}]}]})",
                                       engine::LoadSceneMode::Additive, problems);
  EXPECT_FALSE(problems.empty());

  auto op = tw->sceneManager().LoadSceneAsync("Sample", engine::LoadSceneMode::Additive);
  // An asynchronous load moves forward with the frames, so the world is stepped until it ends. The
  // limit of 200 frames turns a stuck load into a failed assertion instead of an endless loop.
  for (int i = 0; i < 200 && !op->isDone() && !op->failed(); ++i) tw.Step();
  ASSERT_TRUE(op->isDone());
  // Comparing the whole list checks order and count together. The marker from the first scene is
  // still found later because additive loads keep what is there.
  EXPECT_EQ(heard, (std::vector<std::string>{"first single with marker", "second additive with marker",
                                             "Sample additive with marker"}));
}
