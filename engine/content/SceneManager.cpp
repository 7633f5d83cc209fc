/*
 * Loads scenes either at once or over several frames, and swaps them into the World. Both ways
 * create a held scene, fill it through SceneReader's code and end in Finish, which unloads
 * replaced scenes, wakes the new one and raises sceneLoaded. An asynchronous load passes through
 * its AsyncOperation: the worker leaves doc_ and problems_ there, and Poll takes them up on the
 * main thread once the future is ready. pending_ keeps an operation alive until Poll or CancelAll
 * drops it, as the worker holds only a raw pointer.
 */
#include "engine/content/SceneManager.h"

#include <nlohmann/json.hpp>

#include "engine/core/World.h"
#include "engine/platform/Log.h"
#include "engine/platform/System.h"
#include "engine/content/AssetDatabase.h"
#include "engine/content/JsonText.h"
#include "engine/content/SceneReader.h"

namespace engine {

// Defined here because the header only forward-declares SceneBuild, and destroying build_ needs
// the full type.
AsyncOperation::AsyncOperation() = default;
AsyncOperation::~AsyncOperation() = default;

namespace {
// The name becomes part of a path, so separators and ".." are refused: "caves/one" fails, and so
// does "level..2".
bool ValidSceneName(const std::string& name) {
  return !name.empty() && name.find('/') == std::string::npos && name.find('\\') == std::string::npos &&
         name.find("..") == std::string::npos;
}
}  // namespace

SceneManager::SceneManager(World& world) : world_(world) {}

SceneManager::~SceneManager() { CancelAll(); }

void SceneManager::CancelAll() {
  // A worker still reading must finish before the World goes; a read not yet begun never runs.
  for (auto& op : pending_)
    if (op->work_.valid() && op->work_.wait_for(std::chrono::seconds(0)) != std::future_status::deferred)
      op->work_.wait();
  pending_.clear();
}

Scene* SceneManager::Activate(const std::string& name, const Json& doc, const std::string& file, LoadSceneMode mode,
                              std::vector<ContentError>& problems) {
  Scene& scene = world_.CreateScene(name);
  world_.HoldScene(scene);
  SceneReader reader(world_);
  if (!reader.BuildScene(doc, file, scene, problems)) {
    // The reader has already discarded its objects, and no other scene has been touched yet, so
    // only the new scene has to go.
    world_.UnloadScene(scene);
    return nullptr;
  }
  return Finish(scene, mode);
}

Scene* SceneManager::Finish(Scene& scene, LoadSceneMode mode) {
  // Awake held back until a replaced scene's objects are gone, then in creation order.
  world_.SuspendAwake();
  if (mode == LoadSceneMode::Single) {
    // Collected first, so that world_.scenes() is not being walked while UnloadScene runs.
    std::vector<Scene*> old;
    for (auto& s : world_.scenes())
      if (s.get() != &scene && !s->survivesSceneChanges()) old.push_back(s.get());
    for (Scene* s : old) world_.UnloadScene(*s);
    world_.SetActiveScene(scene);
  }
  // Released while Awake is still suspended, so the objects wake in ResumeAwake, before
  // sceneLoaded is raised.
  world_.ReleaseScene(scene);
  world_.ResumeAwake();
  sceneLoaded.Invoke(scene, mode);
  return &scene;
}

bool SceneManager::LoadScene(const std::string& name, LoadSceneMode mode, std::vector<ContentError>& problems) {
  const std::string file = FileOf(name);
  if (!ValidSceneName(name)) {
    problems.push_back({file, "", "", "", "not a scene name", false});
    return false;
  }
  Json doc;
  if (!world_.assets().ReadJson(file, doc, problems)) return false;
  return Activate(name, doc, file, mode, problems) != nullptr;
}

Scene* SceneManager::LoadSceneFromText(const std::string& name, const std::string& json, LoadSceneMode mode,
                                       std::vector<ContentError>& problems) {
  Json doc;
  if (!ParseJsonText(json, name, doc, problems)) return nullptr;
  return Activate(name, doc, name, mode, problems);
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name, LoadSceneMode mode) {
  auto op = std::make_shared<AsyncOperation>();
  op->name_ = name;
  op->mode_ = mode;
  const std::string file = FileOf(name);
  if (!ValidSceneName(name)) {
    // This operation never enters pending_, so Poll does not see it and completed is not called;
    // the caller finds failed() already true.
    op->failed_ = true;
    op->problems_.push_back({file, "", "", "", "not a scene name", false});
    Log::Error(FormatErrors(op->problems_));
    failures_.push_back(op->problems_.back());
    return op;
  }
  const std::string full = world_.assets().Resolve(file);
  // Capturing the shared pointer instead would let the operation own itself through work_.
  AsyncOperation* raw = op.get();
  AssetDatabase* assets = &world_.assets();
  // Reading and parsing happen off the main thread; building the objects does not. In fixed-step
  // mode, and where there are no threads (a browser page), the reading waits for the next poll
  // and runs there, on the main thread.
  const auto policy = fixedStep_ || !system::HasThreads() ? std::launch::deferred : std::launch::async;
  op->work_ = std::async(policy, [raw, assets, file] {
    std::vector<ContentError> problems;
    raw->progress_.store(0.1f);
    Json doc;
    try {
      if (assets->ReadJson(file, doc, problems)) raw->doc_ = std::make_unique<Json>(std::move(doc));
    } catch (const std::exception& e) {
      // Nothing thrown here may reach the main thread through the future.
      problems.push_back({file, "", "", "", std::string("cannot be read: ") + e.what(), false});
    }
    raw->problems_ = std::move(problems);
    raw->progress_.store(0.9f);
  });
  pending_.push_back(op);
  return op;
}

void SceneManager::Poll() {
  for (size_t i = 0; i < pending_.size();) {
    auto op = pending_[i];
    if (!op->build_) {
      if (op->work_.valid() && op->work_.wait_for(std::chrono::seconds(0)) == std::future_status::deferred)
        op->work_.wait();  // fixed-step: read now
      if (op->work_.valid() && op->work_.wait_for(std::chrono::seconds(0)) != std::future_status::ready) {
        ++i;
        continue;
      }
      // get() leaves the future invalid, so a load held for activation skips the reading steps on
      // later polls.
      if (op->work_.valid()) op->work_.get();
      if (!op->allowSceneActivation && op->problems_.empty()) {
        ++i;
        continue;
      }
      const bool readable = op->doc_ && std::all_of(op->problems_.begin(), op->problems_.end(),
                                                    [](const ContentError& e) { return e.warning; });
      if (readable) {
        op->scene_ = &world_.CreateScene(op->name_);
        world_.HoldScene(*op->scene_);
        op->build_ = std::make_unique<SceneBuild>(world_, *op->doc_, FileOf(op->name_), *op->scene_);
      }
    }
    // Also reached in the poll that creates the build. With 4500 childless roots the slices are
    // 2000, 2000 and 500, so the third poll finishes.
    if (op->build_ && !op->build_->Continue(kBuildObjectsPerFrame)) {
      ++i;  // more of it next frame
      continue;
    }
    // Erased before any callback runs: a load started by one is appended to pending_, and index i
    // still points at the next entry.
    pending_.erase(pending_.begin() + static_cast<long>(i));
    if (op->build_) {
      if (op->build_->Finish(op->problems_)) {
        Finish(*op->scene_, op->mode_);
        op->progress_.store(1.0f);
        op->done_ = true;
      } else {
        world_.UnloadScene(*op->scene_);
      }
      // The build refers to *doc_, so it goes before doc_ is reset below.
      op->build_.reset();
      op->scene_ = nullptr;
    }
    op->doc_.reset();
    // Covers both an unreadable file and a build with errors.
    if (!op->done_) {
      op->failed_ = true;
      Log::Error("Scene '" + op->name_ + "' did not load:\n" + FormatErrors(op->problems_));
      for (const auto& p : op->problems_)
        if (!p.warning) failures_.push_back(p);
    } else if (!op->problems_.empty()) {
      Log::Warning(FormatErrors(op->problems_));
    }
    if (op->completed) op->completed(*op);
  }
}

}  // namespace engine
