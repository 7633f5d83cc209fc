#pragma once
// A resource node's health, worn-down models and growing back. Health 1 is the depleted state:
// health never goes below it, and a node at 1 counts as dead. A node that grows back returns to
// full health some time after its last strike; one that does not keeps its remaining health in
// the store under its own name, across restarts.
#include <string>
#include <vector>

#include "buildings/Vector2Int.h"
#include "prelude.h"

namespace engine {
class Collider;
class Material;
class Mesh;
class MeshRenderer;
class ParticleSystem;
class Renderer;
}  // namespace engine

// A worn-down model and the health at which it shows.
struct FarmableModelReplace {
  engine::Mesh* newMesh = nullptr;
  int targetLife = 0;
};

class FarmableMaterial : public Behaviour {
 public:
  static constexpr int kDepletedHealth = 1;
  static constexpr int kExperienceWhenDepleted = 5;
  // A worn model shown at this health or above also bursts the tree's leaves.
  static constexpr int kLeavesMinHealth = 5;
  static constexpr float kRespawnGrowTime = 0.3f;

  // Store key of a node that does not grow back; unique per node.
  std::string specialName;
  // Current health; the authored value is the full health.
  int health = 0;
  bool canRespawn = true;
  float delayToRespawn = 0.0f;
  // Worn models by remaining health; element 0 is the full-health model.
  std::vector<FarmableModelReplace> modelReplaces;
  Ref<engine::MeshRenderer> targetMesh;
  Ref<engine::Renderer> rend;
  // Put back on the renderer when the node grows back.
  engine::Material* defaultMaterial = nullptr;
  Ref<engine::ParticleSystem> treeLeaves;
  // Off while a saved node is depleted.
  Ref<engine::Collider> col;
  // Health taken per strike by tool level: element level - 1.
  std::vector<Vector2Int> range;
  // Raised when a strike leaves the node at health 1 (once per unit taken).
  EventList dead;
  // Raised when the node grows back.
  EventList respawn;
  // Tool level of the strike under way, written by the hand weapon before the hit events; 0
  // counts as 1.
  int damage = 0;

  int startHealth = 0;
  Vector3 startSize{1.0f};
  // One strike plays one sound, however many units it takes.
  bool soundOnce = false;
  float timer = 0.0f;

  void Start() override;
  void Update() override;

  // Listener of the node's hit event, bound in the scene data.
  void ReceivedHit();
  // Delayed call: back to full health and the full model, growing from nothing.
  void Respawn();

 private:
  void TakeOneUnit();
  void ShowMesh(engine::Mesh* mesh);
};
