#pragma once
// Data assets by path, loaded on first use from <assets>/<path>.json and kept for the World's
// life. Resources:: is the static façade game code uses.
#include <memory>
#include <string>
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
  // Parses a JSON file under the root; problems name the file and position.
  bool ReadJson(const std::string& relative, Json& out, std::vector<ContentError>& problems) const;

 private:
  World& world_;
  std::string root_;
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
