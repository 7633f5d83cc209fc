/*
 * Passes its spawn index to the level manager when an object tagged Player enters, and does
 * nothing while no manager exists.
 */
#include "core/SpawnDetector.h"

#include "core/LevelManager.h"
#include "engine/physics/Collider.h"
#include "engine/reflect/Reflect.h"

void SpawnDetector::OnTriggerEnter(engine::Collider& other) {
  if (other.sceneObject().CompareTag("Player") && LevelManager::instance) LevelManager::instance->SetNextSpawn(biome);
}

REFLECT_TYPE(SpawnDetector, Behaviour) { t.field("biome", &SpawnDetector::biome); }
