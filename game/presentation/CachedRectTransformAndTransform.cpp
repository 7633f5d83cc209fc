/*
 * Hands out the object's single transform under two types, each kept in its own reference; the
 * rectangle stays null while the cast fails.
 */
#include "presentation/CachedRectTransformAndTransform.h"

#include "engine/reflect/Reflect.h"

Transform* CachedRectTransformAndTransform::MyTransform() {
  if (!_MyTransform) _MyTransform = &transform();
  return _MyTransform.get();
}

engine::RectTransform* CachedRectTransformAndTransform::MyRectTransform() {
  if (!_MyRectTransform) _MyRectTransform = dynamic_cast<engine::RectTransform*>(&transform());
  return _MyRectTransform.get();
}

REFLECT_TYPE(CachedRectTransformAndTransform, engine::Behaviour) {}
