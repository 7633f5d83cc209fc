/*
 * Runs the per-frame pass over particles and trails and owns the materials made at run time. The
 * lists hold plain pointers to components that add and remove themselves, while materials_ owns
 * what it holds. LateFrame and Remove share simulating_ and particleHoles_, so the particle list
 * can lose entries during the pass.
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
  // hole, one added meanwhile waits for the next frame.
  simulating_ = true;
  // Fixing the count and indexing afresh each time keeps the loop valid when an added system makes
  // the vector reallocate.
  const size_t n = particles_.size();
  for (size_t i = 0; i < n; ++i)
    if (ParticleSystem* p = particles_[i]) p->Simulate(p->useUnscaledTime ? Time::unscaledDeltaTime : Time::deltaTime);
  simulating_ = false;
  if (particleHoles_) {
    particles_.erase(std::remove(particles_.begin(), particles_.end(), nullptr), particles_.end());
    particleHoles_ = false;
  }
  for (TrailRenderer* t : trails_) t->Sample(Time::time);
}

void RenderSystem::Remove(ParticleSystem& p) {
  if (!simulating_) {
    Erase(particles_, &p);
    return;
  }
  for (ParticleSystem*& slot : particles_)
    if (slot == &p) {
      // Erasing here would shift later systems down, and the running loop would skip one.
      slot = nullptr;
      particleHoles_ = true;
      return;
    }
}

void RenderSystem::OnWorldTeardown() {
  renderers_.clear();
  particles_.clear();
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
  return *materials_.back();
}

// The material is freed at once, so nothing may still point to it. Returns false when this system
// does not own it.
bool RenderSystem::DestroyMaterial(Material* m) {
  for (auto it = materials_.begin(); it != materials_.end(); ++it)
    if (it->get() == m) {
      materials_.erase(it);
      return true;
    }
  return false;
}

}  // namespace engine
