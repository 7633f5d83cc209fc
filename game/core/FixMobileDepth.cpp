/*
 * Records the fog's world height in Awake and restores it each Update, leaving x and z free to
 * follow.
 */
#include "core/FixMobileDepth.h"

#include "engine/content/ObjectCodecs.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/Camera.h"

void FixMobileDepth::Awake() {
  // The OR keeps depth modes already set on the camera.
  if (auto* camera = GetComponent<engine::Camera>()) camera->depthTextureMode |= engine::DepthTextureMode::Depth;
  if (fog) yPos = fog->position().y;
}

void FixMobileDepth::Update() {
  if (!fog) return;
  const Vector3 p = fog->position();
  fog->setPosition(Vector3(p.x, yPos, p.z));
}

REFLECT_TYPE(FixMobileDepth, Behaviour) {
  t.field("fog", &FixMobileDepth::fog);
  t.field("yPos", &FixMobileDepth::yPos);
}
