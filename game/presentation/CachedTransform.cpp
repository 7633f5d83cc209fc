/*
 * Keeps a reference to the object's own transform, refilling it whenever it is empty.
 */
#include "presentation/CachedTransform.h"

#include "engine/reflect/Reflect.h"

Transform* CachedTransform::MyTransform() {
  if (!_MyTransform) _MyTransform = &transform();
  return _MyTransform.get();
}

REFLECT_TYPE(CachedTransform, engine::Behaviour) {}
