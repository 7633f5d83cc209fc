/*
 * Finds the rectangle by casting the object's own transform; a failed cast is tried again on each
 * call.
 */
#include "presentation/CachedRectTransform.h"

#include "engine/reflect/Reflect.h"

engine::RectTransform* CachedRectTransform::MyRectTransform() {
  if (!_MyRectTransform) _MyRectTransform = dynamic_cast<engine::RectTransform*>(&transform());
  return _MyRectTransform.get();
}

REFLECT_TYPE(CachedRectTransform, engine::Behaviour) {}
