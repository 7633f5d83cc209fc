/*
 * Runs the boot sequence as a chain: Awake schedules LoadScenes, which starts the static load,
 * whose routine starts the dynamic one, which ends in FinishLoading. The dynamic load begins only
 * once the static one is done. Both routines poll their load once a frame.
 */
#include "core/SceneLoader.h"

#include "core/DynamicSceneLoader.h"
#include "engine/content/ObjectCodecs.h"
#include "engine/reflect/Reflect.h"
#include "engine/ui/Image.h"

void SceneLoader::Awake() {
  // Needed because the static scene is loaded in Single mode, which replaces the boot scene while
  // this object's routine is still waiting on it.
  world().DontDestroyOnLoad(sceneObject());
  Invoke("LoadScenes", kStartDelay);
}

void SceneLoader::LoadScenes() { StartRoutine(LoadStaticScene()); }

// A load that fails stays on the boot screen: there is no retry, and the engine has reported why.
Routine SceneLoader::LoadStaticScene() {
  current_ = world().sceneManager().LoadSceneAsync(kStaticScene, engine::LoadSceneMode::Single);
  // This shared pointer keeps the loop on its own operation even if current_ is reassigned.
  const std::shared_ptr<engine::AsyncOperation> load = current_;
  while (!load->isDone()) {
    if (load->failed()) co_return;
    co_await NextFrame();
  }
  StartRoutine(LoadDynamicScene());
}

Routine SceneLoader::LoadDynamicScene() {
  current_ = world().sceneManager().LoadSceneAsync(kDynamicScene, engine::LoadSceneMode::Additive);
  const std::shared_ptr<engine::AsyncOperation> load = current_;
  while (!load->isDone()) {
    if (load->failed()) co_return;
    // A progress of 0.45 fills half the bar: 0.45 / 0.9 = 0.5.
    if (loadBar) loadBar->setFillAmount(BarFill(LoadProgress(*load)));
    co_await NextFrame();
  }
  // Deactivating ends this routine, so it is the last thing it does.
  if (FinishLoading()) sceneObject().SetActive(false);
}

bool SceneLoader::FinishLoading() {
  SceneObject* holder = world().Find(kDynamicLoaderObject);
  DynamicSceneLoader* loader = holder ? holder->GetComponent<DynamicSceneLoader>() : nullptr;
  if (!loader) {
    Log::Error(std::string("SceneLoader: the dynamic scene has no active '") + kDynamicLoaderObject +
               "' with a DynamicSceneLoader");
    // The caller then skips the deactivation, so the boot screen stays up.
    return false;
  }
  loader->LoadDone();
  return true;
}

REFLECT_TYPE(SceneLoader, Behaviour) {
  t.field("loadBar", &SceneLoader::loadBar);
  t.method("LoadScenes", &SceneLoader::LoadScenes);
}
