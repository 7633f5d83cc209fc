#pragma once
#include <string>
#include <vector>

#include "engine/object/Ref.h"

namespace engine {

class Component;
class SceneObject;

// One loaded scene: its name and its root objects in load order. The World keeps one extra
// scene for objects that survive scene changes.
class Scene {
 public:
  Scene(std::string name, int handle) : name_(std::move(name)), handle_(handle) {}
  const std::string& name() const { return name_; }
  int handle() const { return handle_; }
  bool isLoaded() const { return loaded_; }
  bool survivesSceneChanges() const { return persistent_; }
  // Being built over several frames: not seen by finds, and nothing in it wakes yet.
  bool isHeld() const { return held_; }
  const std::vector<SceneObject*>& roots() const { return roots_; }

 private:
  friend class World;
  friend class Lifecycle;
  std::string name_;
  int handle_;
  bool loaded_ = true;
  bool persistent_ = false;
  bool held_ = false;
  std::vector<SceneObject*> roots_;
  std::vector<Ref<Component>> heldAwake_;  // in the order they would have woken
};

}  // namespace engine
