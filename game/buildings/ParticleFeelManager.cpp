/*
 * Keeps a fixed pool of flying pieces and starts one for each request to or from the hero. Start
 * clones the template into the pool, switched off; each public call then picks the first piece
 * that is not playing and hands it start, mesh and target. Pieces free themselves at the end of
 * their flight, so nothing is returned here. When all are busy the request is dropped, which costs
 * only the visual.
 */
#include "buildings/ParticleFeelManager.h"

#include "buildings/MaterialParticle.h"
#include "player/Magic.h"
#include "world/Relic.h"
#include "core/GameMaterial.h"
#include "engine/content/ObjectCodecs.h"
#include "engine/reflect/Reflect.h"
#include "player/MovementController.h"

void ParticleFeelManager::Awake() { instance = this; }

void ParticleFeelManager::OnDestroy() {
  // Another manager may have taken over the static pointer by now, and that one must be kept.
  if (instance == this) instance = nullptr;
}

void ParticleFeelManager::Start() {
  if (MovementController* hero = MovementController::instance) playerTransform = Ref<Transform>(hero->transform());
  if (!jumpParticleTemplate) {
    if (jumpParticleCount > 0) Log::Warning("ParticleFeelManager on '" + sceneObject().name() + "' has no piece template");
    return;
  }
  // A negative count cast to size_t would become a huge reservation, hence the floor of zero.
  jumpParticles.reserve(static_cast<size_t>(std::max(0, jumpParticleCount)));
  for (int i = 0; i < jumpParticleCount; ++i) {
    SceneObject& copy = world().Instantiate(*jumpParticleTemplate, &transform());
    copy.SetActive(false);
    MaterialParticle* piece = copy.GetComponent<MaterialParticle>();
    if (!piece) {
      Log::Warning("ParticleFeelManager: the piece template '" + jumpParticleTemplate->name() +
                   "' has no MaterialParticle");
      // Every further copy would lack the component as well, so the bad copy is removed and the
      // filling stops.
      world().Destroy(&copy);
      return;
    }
    // The flag is a reflected field, so the template could carry it set, and the copy would then
    // never be picked.
    piece->playing = false;
    jumpParticles.emplace_back(*piece);
  }
}

// Falls back to a fresh lookup when the reference taken in Start is empty, for instance because
// the hero did not exist yet.
Transform* ParticleFeelManager::Player() const {
  if (playerTransform) return playerTransform.get();
  MovementController* hero = MovementController::instance;
  return hero ? &hero->transform() : nullptr;
}

MaterialParticle* ParticleFeelManager::FreePiece() const {
  for (const Ref<MaterialParticle>& piece : jumpParticles)
    if (piece && !piece->playing) return piece.get();
  return nullptr;
}

void ParticleFeelManager::ToPlayer(Vector3 startPos, GameMaterial* material) {
  if (MaterialParticle* piece = FreePiece())
    piece->Initialize(startPos, material ? material->particleMesh : nullptr, Player());
}

void ParticleFeelManager::FromPlayer(Vector3 targetPos, GameMaterial* material) {
  Transform* hero = Player();
  MaterialParticle* piece = FreePiece();
  // Here the hero is the starting point, so without him there is no flight at all.
  if (!piece || !hero) return;
  piece->Initialize(hero->position(), material ? material->particleMesh : nullptr, targetPos);
}

void ParticleFeelManager::ToPlayerPrize(Vector3 startPos, GameMaterial* material) {
  if (MaterialParticle* piece = FreePiece())
    piece->InitializeChest(startPos, material ? material->particleMesh : nullptr, Player(), false, std::string());
}

void ParticleFeelManager::ToPlayerPrize(Vector3 startPos, Magic* prize, bool _playParticles) {
  if (prize) ToPlayerPrize(startPos, prize->mesh, prize->magicName, _playParticles);
}

void ParticleFeelManager::ToPlayerPrize(Vector3 startPos, Relic* prize, bool _playParticles) {
  // A relic is labelled with the name of its attribute's enum value, where a Magic uses its own
  // name.
  if (prize) ToPlayerPrize(startPos, prize->mesh, engine::EnumName(prize->attribute), _playParticles);
}

void ParticleFeelManager::ToPlayerPrize(Vector3 startPos, engine::Mesh* mesh, const std::string& text,
                                        bool _playParticles) {
  if (MaterialParticle* piece = FreePiece()) piece->InitializeChest(startPos, mesh, Player(), _playParticles, text);
}

ENGINE_STATIC_RESET(ParticleFeelManager) { ParticleFeelManager::instance = nullptr; }

REFLECT_TYPE(ParticleFeelManager, Behaviour) {
  t.field("jumpParticleTemplate", &ParticleFeelManager::jumpParticleTemplate);
  t.field("jumpParticleCount", &ParticleFeelManager::jumpParticleCount);
  t.staticField("instance", &ParticleFeelManager::instance);
}
