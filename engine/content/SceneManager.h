#pragma once
// Scene loading by name (<assets>/scenes/<name>.json). Asynchronous loads read and parse the
// file on a background thread; the World polls them once per frame and builds the scene on
// the main thread. Progress stays within [0, 0.9] until the scene activates.
//
// A read scene is built kBuildObjectsPerFrame objects (whole root objects) a frame, held out of
// sight and asleep, so that a large scene does not stall one frame; the frame that builds its
// last objects resolves their references and wakes the whole scene, in creation order, as if it
// had been built at once. Progress stays at 0.9 while it is built.
//
// Where time is fixed-step (the headless run, tests), SetFixedStep(true) makes every load take
// the same number of frames on every machine: nothing is read when the load is asked for, and
// the next frame's poll reads the file (progress 0.9) and starts building. So a load asked for
// in frame N of a scene of at most kBuildObjectsPerFrame objects is done from frame N + 1 on (a
// load asked for before the first frame, in the first), a larger one a frame later for each
// further slice; one held by allowSceneActivation = false starts building at the first poll
// after it is let go.
#include <atomic>
#include <functional>
#include <future>
#include <memory>
#include <string>
#include <vector>

#include "engine/reflect/ContentError.h"
#include "engine/reflect/TypeInfo.h"
#include "engine/run/Event.h"

namespace engine {

class World;
class Scene;
class SceneBuild;

enum class LoadSceneMode { Single, Additive };

class AsyncOperation {
 public:
  AsyncOperation();
  ~AsyncOperation();
  float progress() const { return progress_.load(); }
  bool isDone() const { return done_; }
  bool failed() const { return failed_; }
  const std::vector<ContentError>& problems() const { return problems_; }
  const std::string& sceneName() const { return name_; }
  // When false the loaded scene waits at 0.9 until set back to true.
  bool allowSceneActivation = true;
  std::function<void(AsyncOperation&)> completed;

 private:
  friend class SceneManager;
  std::string name_;
  LoadSceneMode mode_ = LoadSceneMode::Single;
  std::atomic<float> progress_{0.0f};
  bool done_ = false;
  bool failed_ = false;
  std::vector<ContentError> problems_;
  std::future<void> work_;
  std::unique_ptr<Json> doc_;  // the parsed file, between the worker and the build
  Scene* scene_ = nullptr;     // being built, held
  std::unique_ptr<SceneBuild> build_;
};

class SceneManager {
 public:
  // How many objects an asynchronous load builds a frame: about 15 ms of building on a desktop.
  static constexpr size_t kBuildObjectsPerFrame = 2000;

  explicit SceneManager(World& world);
  ~SceneManager();

  std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);
  // Loads at once. Problems are appended; false when the scene did not load.
  bool LoadScene(const std::string& name, LoadSceneMode mode, std::vector<ContentError>& problems);
  // Builds a scene from JSON text (tests and tools).
  Scene* LoadSceneFromText(const std::string& name, const std::string& json, LoadSceneMode mode,
                           std::vector<ContentError>& problems);
  // Builds a parsed scene document into a new scene. Null (and nothing changed) on errors.
  Scene* Activate(const std::string& name, const Json& doc, const std::string& file, LoadSceneMode mode,
                  std::vector<ContentError>& problems);
  void Poll();
  // One frame's work on a read scene: builds a slice; once all is built, wakes it. True when
  // the load is over (done or failed).
  bool BuildSlice(AsyncOperation& op);
  // The end of a load: the scene joins the world (replacing the others in Single mode) and wakes.
  Scene* Finish(Scene& scene, LoadSceneMode mode);
  void CancelAll();
  // Loads from now on complete at the next poll instead of whenever the worker finishes.
  void SetFixedStep(bool on) { fixedStep_ = on; }
  bool fixedStep() const { return fixedStep_; }
  // Problems of every asynchronous load that failed, so a host can stop instead of waiting.
  const std::vector<ContentError>& failures() const { return failures_; }
  static std::string FileOf(const std::string& sceneName) { return "scenes/" + sceneName + ".json"; }

  // Raised on the main thread once a scene has been built and has woken, for every load
  // (immediate or asynchronous, replacing or additive) that succeeded.
  Event<Scene&, LoadSceneMode> sceneLoaded;

 private:
  World& world_;
  std::vector<std::shared_ptr<AsyncOperation>> pending_;
  std::vector<ContentError> failures_;
  bool fixedStep_ = false;
};

}  // namespace engine
