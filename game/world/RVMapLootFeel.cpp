/*
 * Each enable restarts the scale at zero and tweens it to one, overshooting slightly before it
 * settles.
 */
#include "world/RVMapLootFeel.h"

#include "engine/core/TransformTweens.h"
#include "engine/reflect/Reflect.h"

void RVMapLootFeel::OnEnable() {
  if (!myTransform) myTransform = &transform();
  myTransform->setLocalScale(Vector3(0.0f));
  engine::TweenLocalScale(sceneObject(), Vector3(1.0f), kPopTime).SetEase(Ease::OutBack);
}

REFLECT_TYPE(RVMapLootFeel, Behaviour) {}
