#pragma once
// Base for components that touch their own transform every frame: the lookup is done once and
// kept, and done again only if what was kept has gone.
#include "prelude.h"

class CachedTransform : public Behaviour {
 public:
  Transform* MyTransform();

 protected:
  CachedTransform() = default;

 private:
  Ref<Transform> _MyTransform;
};
