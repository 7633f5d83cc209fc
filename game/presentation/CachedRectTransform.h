#pragma once
// Base for interface components that work on their own rectangle: the lookup is done once and
// kept, and done again only if what was kept has gone.
#include "engine/ui/RectTransform.h"
#include "prelude.h"

class CachedRectTransform : public Behaviour {
 public:
  // Null when the object has a plain transform instead of a rectangle.
  engine::RectTransform* MyRectTransform();

 protected:
  CachedRectTransform() = default;

 private:
  Ref<engine::RectTransform> _MyRectTransform;
};
