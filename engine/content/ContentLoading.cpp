// The World's content loading: one asset database and one scene manager per World, and cloning.
#include "engine/content/AssetDatabase.h"
#include "engine/content/Cloner.h"
#include "engine/content/SceneManager.h"
#include "engine/core/World.h"
#include "engine/core/WorldContent.h"

namespace engine {

namespace {

class ContentLoading final : public WorldContent {
 public:
  ContentLoading(World& world, const std::string& assetRoot)
      : world_(world), assets_(world, assetRoot), scenes_(world) {}
  AssetDatabase& assets() override { return assets_; }
  SceneManager& scenes() override { return scenes_; }
  SceneObject& Clone(const SceneObject& original, Transform* parent) override {
    return Cloner(world_).Clone(original, parent);
  }
  void PollSceneLoads() override { scenes_.Poll(); }
  void CancelSceneLoads() override { scenes_.CancelAll(); }

 private:
  World& world_;
  // Scenes go before the assets they were built from.
  AssetDatabase assets_;
  SceneManager scenes_;
};

[[maybe_unused]] const bool installed = WorldContent::Install(
    [](World& world, const std::string& assetRoot) -> std::unique_ptr<WorldContent> {
      return std::make_unique<ContentLoading>(world, assetRoot);
    });

}  // namespace

}  // namespace engine
