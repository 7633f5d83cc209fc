#pragma once
// Data assets by path, loaded on first use from <assets>/<path>.json and kept for the World's
// life. Resources:: is the static façade game code uses.
#include <condition_variable>
#include <deque>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "engine/reflect/Asset.h"
#include "engine/reflect/ContentError.h"
#include "engine/reflect/TypeOf.h"

namespace engine {

class World;

// A prefab: an object tree kept as data and built on demand.
class Prefab : public Asset {
 public:
  Prefab();
  ~Prefab() override;
  const Json& root() const { return *root_; }
  void setRoot(const Json& root);
  void setRoot(Json&& root);

 private:
  std::unique_ptr<Json> root_;
};

class AssetDatabase {
 public:
  AssetDatabase(World& world, std::string root);
  ~AssetDatabase();
  const std::string& root() const { return root_; }

  // "GameMaterial/Wood" → <root>/GameMaterial/Wood.json. Problems (file, field, reason) are
  // appended to `problems`, or logged when it is null. A failed asset stays failed.
  Asset* LoadAsset(const std::string& path, std::vector<ContentError>* problems = nullptr);
  // Every asset file directly in the folder, sorted by name.
  std::vector<Asset*> LoadFolder(const std::string& folder, std::vector<ContentError>* problems = nullptr);
  // Full path of a file under the root; empty when `relative` would leave the assets folder.
  std::string Resolve(const std::string& relative) const;
  // Parses a JSON file under the root; problems name the file and position. Thread-safe.
  bool ReadJson(const std::string& relative, Json& out, std::vector<ContentError>& problems) const;
  // Starts reading and parsing every JSON file under the root on threads of their own, so that
  // a start-up finds the scenes and assets it reads already parsed (the largest files first).
  // Each parse is used once, by the next ReadJson of its file, and only if the file has not
  // changed since; a file asked for before a thread reached it is parsed by the asker. Does
  // nothing where there are no threads.
  void PrefetchAll(int threads = 2);

 private:
  struct Parsed;
  bool ReadJsonNow(const std::string& relative, Json& out, std::vector<ContentError>& problems) const;
  // The prefetched parse of `relative`, waiting for it while a thread is on it; false when
  // there is none (or the file changed since), and the caller reads the file itself.
  bool TakePrefetched(const std::string& relative, Json& out, std::vector<ContentError>& problems) const;
  void PrefetchWorker();
  void StopPrefetch();

  World& world_;
  std::string root_;
  mutable std::mutex prefetchMutex_;
  mutable std::condition_variable prefetchDone_;
  mutable std::unordered_map<std::string, std::unique_ptr<Parsed>> prefetched_;
  std::deque<std::string> prefetchQueue_;
  bool stopPrefetch_ = false;
  std::vector<std::thread> prefetchThreads_;
  struct Entry {
    std::unique_ptr<Asset> asset;
    bool failed = false;
    std::vector<ContentError> problems;
  };
  std::unordered_map<std::string, Entry> cache_;
};

// Static façade over the current World's assets.
class Resources {
 public:
  template <class T>
  static T* Load(const std::string& path) {
    Asset* a = LoadAny(path);
    return a && a->type().IsA(TypeOf<T>()) ? static_cast<T*>(a) : nullptr;
  }
  template <class T>
  static std::vector<T*> LoadAll(const std::string& folder) {
    std::vector<T*> out;
    for (Asset* a : LoadFolder(folder))
      if (a->type().IsA(TypeOf<T>())) out.push_back(static_cast<T*>(a));
    return out;
  }
  static Asset* LoadAny(const std::string& path);
  static std::vector<Asset*> LoadFolder(const std::string& folder);
};

}  // namespace engine
