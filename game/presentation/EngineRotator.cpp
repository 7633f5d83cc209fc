/*
 * Turns the object a little each update, scaled by frame time so the speed does not depend on the
 * frame rate: a 0.02 s frame gives 3.6 degrees.
 */
#include "presentation/EngineRotator.h"

#include "engine/reflect/Reflect.h"

void EngineRotator::Update() {
  const float step = (negative ? -kDegreesPerSecond : kDegreesPerSecond) * Time::deltaTime;
  MyTransform()->Rotate(Vector3(step, 0.0f, 0.0f));
}

REFLECT_TYPE(EngineRotator, CachedTransform) { t.field("negative", &EngineRotator::negative); }
