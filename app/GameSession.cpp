#include "app/GameSession.h"

#include <cstdio>

#include "app/Options.h"
#include "engine/content/SceneManager.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/sdk/Outbox.h"
#include "engine/sdk/ServiceSystem.h"

std::unique_ptr<engine::World> CreateWorld(const Options& options, const std::string& savePath) {
  engine::WorldOptions w;
  w.store = engine::KeyValueStore::OpenFile(savePath);
  w.assetRoot = options.sceneDir;
  w.seed = options.seed;
  auto world = std::make_unique<engine::World>(std::move(w));
  auto& services = world->GetSystem<engine::ServiceSystem>();
  services.hub().random().Seed(options.seed);
  services.hub().OpenOutbox(engine::Outbox::PathBeside(savePath));
  return world;
}

bool LoadStartScene(engine::World& world, const Options& options) {
  std::vector<engine::ContentError> problems;
  if (world.sceneManager().LoadScene(options.startScene, engine::LoadSceneMode::Single, problems)) return true;
  std::fprintf(stderr, "isleforge: the game cannot start:\n%s", engine::FormatErrors(problems).c_str());
  return false;
}

bool ContentFailed(engine::World& world) {
  const auto& failures = world.sceneManager().failures();
  if (failures.empty()) return false;
  std::fprintf(stderr, "isleforge: a scene did not load:\n%s", engine::FormatErrors(failures).c_str());
  return true;
}
