#pragma once
// The boot scene's loader. It survives scene changes, and 0.4 s after it is created it brings
// the world in: first the static scene in place of the boot scene, then the dynamic scene on
// top of it while the loading bar follows that second load. Once both are in it hands over to
// the dynamic scene's DynamicSceneLoader and switches its own boot screen off.
#include <memory>

#include "engine/content/SceneManager.h"
#include "prelude.h"

namespace engine {
class Image;
}  // namespace engine

class SceneLoader : public Behaviour {
 public:
  static constexpr const char* kStaticScene = "Static Scene - Origin";
  static constexpr const char* kDynamicScene = "Dynamic Scene - Origin";
  static constexpr const char* kDynamicLoaderObject = "DynamicSceneLoader";
  static constexpr float kStartDelay = 0.4f;
  // A load reports at most this much until its scene is built.
  static constexpr float kLoadedProgress = 0.9f;

  Ref<engine::Image> loadBar;

  void Awake() override;

  // Starts the two loads; scheduled by the loader itself on creation.
  void LoadScenes();

  // The bar's fill for a load's progress: [0, 0.9] mapped onto [0, 1], not clamped.
  static float BarFill(float progress) { return progress / kLoadedProgress; }

  // The load under way (the last one once all are done); null before the first.
  const std::shared_ptr<engine::AsyncOperation>& currentLoad() const { return current_; }

 protected:
  // How far a load has come, as the engine reports it.
  virtual float LoadProgress(const engine::AsyncOperation& load) const { return load.progress(); }

 private:
  Routine LoadStaticScene();
  Routine LoadDynamicScene();
  // Hands over to the dynamic scene; false when it has no loader to hand over to.
  bool FinishLoading();

  std::shared_ptr<engine::AsyncOperation> current_;
};
