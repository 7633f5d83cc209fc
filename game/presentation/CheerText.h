#pragma once
// A screen image that pops in from a tilt with a particle burst, stays a moment and shrinks away
// again. Its sprite is picked at random from a set. Started by scene events.
#include <vector>

#include "prelude.h"

namespace engine {
class Image;
class ParticleSystem;
class Sprite;
}  // namespace engine

class CheerText : public Behaviour {
 public:
  Ref<engine::ParticleSystem> particle;
  Ref<engine::Image> image;
  std::vector<engine::Sprite*> sprites;
  // Tilt about the screen axis before the pop, in degrees.
  float initialRot = 45.0f;
  float animScale = 1.0f;
  // Length of the pop and of the shrink.
  float animLength = 0.4f;
  // Pause before the shrink.
  float animDelay = 0.5f;

  void Awake() override;

  void StartAnimation();
  // Hidden and tilted, ready for the next pop.
  void ResetAnim();

 private:
  void EndAnimation();
};
