#include "buildings/ParticleFeelManager.h"

#include "core/GameMaterial.h"

void ParticleFeelManager::Awake() { instance = this; }

void ParticleFeelManager::OnDestroy() {
  if (instance == this) instance = nullptr;
}

void ParticleFeelManager::ToPlayer(Vector3, GameMaterial*) {}

void ParticleFeelManager::FromPlayer(Vector3, GameMaterial*) {}

void ParticleFeelManager::ToPlayerPrize(Vector3, engine::Mesh*, const std::string&, bool) {}

ENGINE_STATIC_RESET(ParticleFeelManager) { ParticleFeelManager::instance = nullptr; }

REFLECT_TYPE(ParticleFeelManager, Behaviour) { t.staticField("instance", &ParticleFeelManager::instance); }
