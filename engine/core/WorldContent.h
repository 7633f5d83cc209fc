#pragma once
// What a World needs from content loading, which is built on top of the object model: the
// asset database, scene loading by name and cloning through reflection. The content module
// installs the one implementation when the program starts (engine/content/ContentLoading.cpp);
// the World only talks to it through this face.
#include <memory>
#include <string>

namespace engine {

class AssetDatabase;
class SceneManager;
class SceneObject;
class Transform;
class World;

class WorldContent {
 public:
  using Factory = std::unique_ptr<WorldContent> (*)(World& world, const std::string& assetRoot);

  virtual ~WorldContent() = default;
  virtual AssetDatabase& assets() = 0;
  virtual SceneManager& scenes() = 0;
  // Copies a hierarchy; references inside it point into the copy.
  virtual SceneObject& Clone(const SceneObject& original, Transform* parent) = 0;
  // Builds the asynchronous scene loads that finished (once a frame); drops them all.
  virtual void PollSceneLoads() = 0;
  virtual void CancelSceneLoads() = 0;

  // Called from a static initialiser of the content module.
  static bool Install(Factory factory);
  static std::unique_ptr<WorldContent> Create(World& world, const std::string& assetRoot);
};

}  // namespace engine
