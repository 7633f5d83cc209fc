#pragma once
// Copies a hierarchy through its reflected fields. References that point inside the original
// point inside the copy; references to anything else are kept as they are.
namespace engine {

class World;
class SceneObject;
class Transform;

class Cloner {
 public:
  explicit Cloner(World& world) : world_(world) {}
  SceneObject& Clone(const SceneObject& original, Transform* parent);

 private:
  World& world_;
};

}  // namespace engine
