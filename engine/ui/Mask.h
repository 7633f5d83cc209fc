#pragma once
// Clipping: the children of a masked rectangle show, and catch the pointer, only inside it.
// RectMask2D clips to the rectangle; Mask clips to its graphic (drawn as a rectangle here) and
// may hide the graphic itself.
#include "engine/core/Behaviour.h"

namespace engine {

class RectTransform;

class RectMask2D : public Behaviour {};

class Mask : public Behaviour {
 public:
  bool showMaskGraphic = true;
};

// The enabled mask of either kind on an object, if any.
bool ClipsChildren(const class SceneObject& so);

}  // namespace engine
