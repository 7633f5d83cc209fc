/*
 * Gives a spore its look once at the start, with an endless turn and a random mesh; without a
 * visual it does nothing.
 */
#include "enemies/ShroomProjectile.h"

#include "engine/content/ObjectCodecs.h"
#include "engine/core/TransformTweens.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/MeshRenderer.h"

void ShroomProjectile::Start() {
  if (!visual) return;
  engine::TweenLocalEulerBy(visual->sceneObject(), Vector3(0.0f, 0.0f, 360.0f), kTurnTime).SetLoops(-1);
  // The upper end is left out, so three meshes give an index from 0 to 2.
  if (!meshes.empty()) visual->mesh = meshes[static_cast<size_t>(Random::Range(0, static_cast<int>(meshes.size())))];
}

REFLECT_TYPE(ShroomProjectile, Behaviour) {
  t.field("visual", &ShroomProjectile::visual);
  t.field("meshes", &ShroomProjectile::meshes);
}
