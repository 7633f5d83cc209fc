#pragma once
// A placement aid for building the lands: gives a resource node a random turn about the vertical
// and a random size, so rows of trees and rocks do not look stamped. Nothing calls it in play.
#include "prelude.h"

class MaterialRandomizer : public Behaviour {
 public:
  static constexpr float kMinWidth = 0.8f;
  static constexpr float kMaxWidth = 1.8f;
  static constexpr float kMinHeight = 0.5f;
  static constexpr float kMaxHeight = 1.3f;

  void Randomize();
};
