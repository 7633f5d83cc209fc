#pragma once
// The look of a mushroom spore: one of several meshes, picked at random, spinning about its
// forward axis for as long as it lives.
#include <vector>

#include "prelude.h"

namespace engine {
class Mesh;
class MeshRenderer;
}  // namespace engine

class ShroomProjectile : public Behaviour {
 public:
  static constexpr float kTurnTime = 0.5f;

  Ref<engine::MeshRenderer> visual;
  std::vector<engine::Mesh*> meshes;

  void Start() override;
};
