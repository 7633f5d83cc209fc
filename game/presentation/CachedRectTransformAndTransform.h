#pragma once
// Base for components that need both views of their object: the transform and, on interface
// objects, the rectangle. Each lookup is done once and kept.
#include "engine/ui/RectTransform.h"
#include "prelude.h"

class CachedRectTransformAndTransform : public Behaviour {
 public:
  Transform* MyTransform();
  // Null when the object has a plain transform instead of a rectangle.
  engine::RectTransform* MyRectTransform();

 protected:
  CachedRectTransformAndTransform() = default;

 private:
  Ref<Transform> _MyTransform;
  Ref<engine::RectTransform> _MyRectTransform;
};
