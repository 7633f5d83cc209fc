// Any text as a scene beside the shipped content: it loads, or it is refused with content errors.
// Nothing else may happen (a crash, a hang, a sanitizer report, an exception).
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/content/SceneManager.h"
#include "fuzz/FuzzWorld.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  engine::World& world = fuzz::SharedWorld();
  std::vector<engine::ContentError> problems;
  const std::string text(reinterpret_cast<const char*>(data), size);
  if (engine::Scene* scene =
          world.sceneManager().LoadSceneFromText("fuzz.json", text, engine::LoadSceneMode::Additive, problems))
    world.UnloadScene(*scene);
  return 0;
}
