/*
 * Starts a fog fade when a collider tagged Player enters the trigger, passing the biome's number
 * as the table index, so Desert sends 1.
 */
#include "core/BiomeChanger.h"

#include "core/FogManager.h"
#include "engine/content/ObjectCodecs.h"
#include "engine/physics/Collider.h"
#include "engine/reflect/Reflect.h"

void BiomeChanger::OnTriggerEnter(engine::Collider& other) {
  if (other.sceneObject().CompareTag("Player") && fogManager) fogManager->ChangeFog(static_cast<int>(biome));
}

REFLECT_TYPE(BiomeChanger, Behaviour) {
  t.field("biome", &BiomeChanger::biome);
  t.field("fogManager", &BiomeChanger::fogManager);
}
