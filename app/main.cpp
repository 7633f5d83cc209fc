// Isleforge: for now a headless check that loads a scene and reports what it holds.
#include <cstdio>
#include <string>

#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/platform/Log.h"

int main(int argc, char** argv) {
  const std::string scene = argc > 1 ? argv[1] : "Sample";
  engine::World world;
  std::vector<engine::ContentError> problems;
  if (!world.sceneManager().LoadScene(scene, engine::LoadSceneMode::Single, problems)) {
    std::fprintf(stderr, "%s", engine::FormatErrors(problems).c_str());
    return 1;
  }
  for (int i = 0; i < 60; ++i) world.Step(1.0f / 60.0f);
  int objects = 0, components = 0;
  world.VisitObjects(true, [&](engine::SceneObject& o) {
    ++objects;
    components += static_cast<int>(o.components().size());
    std::printf("%s%s\n", o.transform().parent() ? "  " : "", o.name().c_str());
    return true;
  });
  std::printf("Scene '%s': %d objects, %d components, 60 frames run\n", scene.c_str(), objects, components);
  return 0;
}
