/*
 * Keeps the lists of live render objects and steps particle systems and trails once a frame. Add,
 * Wake and Remove maintain the awake list that LateFrame walks, and the flags on each particle
 * system mirror its place in the lists, so flag and list must change together.
 */
#include "engine/render/RenderSystem.h"
#include <algorithm>

#include "engine/core/World.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TrailRenderer.h"
#include "engine/run/Time.h"

namespace engine {

RenderSystem::RenderSystem(World&) {}
RenderSystem::~RenderSystem() = default;

void RenderSystem::LateFrame() {
  // A particle system may stop, clear or disable another while it runs: a removed one leaves a
  // hole, one woken meanwhile waits for the next frame.
  simulating_ = true;
  // The count is fixed and slots are read by index because a Wake during Simulate may reallocate
  // the vector.
  const size_t n = awake_.size();
  for (size_t i = 0; i < n; ++i)
    if (ParticleSystem* p = awake_[i]) p->Simulate(p->useUnscaledTime ? Time::unscaledDeltaTime : Time::deltaTime);
  simulating_ = false;
  size_t w = 0;
  // Compacts in place, keeping wake order: [A, null, B] with A idle becomes [B].
  for (ParticleSystem* p : awake_) {
    if (!p) continue;
    if (p->idle()) {
      p->awake_ = false;
      continue;
    }
    awake_[w++] = p;
  }
  awake_.resize(w);
  for (TrailRenderer* t : trails_) t->Sample(Time::time);
}

void RenderSystem::Add(ParticleSystem& p) {
  Insert(particles_, &p);
  // Must precede Wake, which ignores an unlisted system.
  p.listed_ = true;
  if (!p.idle()) Wake(p);
}

void RenderSystem::Wake(ParticleSystem& p) {
  if (!p.listed_ || p.awake_) return;
  p.awake_ = true;
  awake_.push_back(&p);
}

void RenderSystem::Remove(ParticleSystem& p) {
  Erase(particles_, &p);
  p.listed_ = false;
  if (!p.awake_) return;
  p.awake_ = false;
  // Erasing during the pass would shift later slots and make the loop skip one.
  if (!simulating_) {
    Erase(awake_, &p);
    return;
  }
  for (ParticleSystem*& slot : awake_)
    if (slot == &p) {
      slot = nullptr;
      return;
    }
}

void RenderSystem::OnWorldTeardown() {
  renderers_.clear();
  // A stale awake flag would make a later Wake return early.
  for (ParticleSystem* p : particles_) p->listed_ = p->awake_ = false;
  particles_.clear();
  awake_.clear();
  trails_.clear();
  lights_.clear();
  cameras_.clear();
  materials_.clear();
}

Material& RenderSystem::CreateMaterial(const Material* source) {
  std::unique_ptr<Material> m;
  if (source) {
    m = source->Clone();
  } else {
    m = std::make_unique<Material>();
    m->SetIdentity("", "Material");
  }
  materials_.push_back(std::move(m));
  // The reference survives growth of the vector, which moves only the owning pointers.
  return *materials_.back();
}

bool RenderSystem::DestroyMaterial(Material* m) {
  for (auto it = materials_.begin(); it != materials_.end(); ++it)
    if (it->get() == m) {
      materials_.erase(it);
      return true;
    }
  return false;
}

}  // namespace engine
