#pragma once
// The rendering side of a World: which renderers, particle systems, trails, lights and cameras
// are live (registered while enabled, in the order they were enabled), the once-a-frame
// simulation of particles and trails after LateUpdate, and runtime materials that live as long
// as the World. The host (app/) walks these lists to draw.
#include <memory>
#include <vector>

#include "engine/core/WorldSystem.h"

namespace engine {

class World;
class Renderer;
class ParticleSystem;
class TrailRenderer;
class Light;
class Camera;
class Material;

class RenderSystem : public WorldSystem {
 public:
  explicit RenderSystem(World& world);
  ~RenderSystem() override;

  // After layout, so particles and trails see where LateUpdate left things.
  int order() const override { return 100; }
  void LateFrame() override;
  void OnWorldTeardown() override;

  void Add(Renderer& r) { Insert(renderers_, &r); }
  void Remove(Renderer& r) { Erase(renderers_, &r); }
  void Add(ParticleSystem& p);
  void Remove(ParticleSystem& p);
  // A registered particle system that was idle (stopped with no particles) has something to
  // simulate again: it played or emitted.
  void Wake(ParticleSystem& p);
  void Add(TrailRenderer& t) { Insert(trails_, &t); }
  void Remove(TrailRenderer& t) { Erase(trails_, &t); }
  void Add(Light& l) { Insert(lights_, &l); }
  void Remove(Light& l) { Erase(lights_, &l); }
  void Add(Camera& c) { Insert(cameras_, &c); }
  void Remove(Camera& c) { Erase(cameras_, &c); }

  const std::vector<Renderer*>& renderers() const { return renderers_; }
  const std::vector<ParticleSystem*>& particleSystems() const { return particles_; }
  const std::vector<TrailRenderer*>& trails() const { return trails_; }
  const std::vector<Light*>& lights() const { return lights_; }
  const std::vector<Camera*>& cameras() const { return cameras_; }

  // A new material owned by the World: a copy of `source`, or a default one.
  Material& CreateMaterial(const Material* source = nullptr);
  // Releases a material made by CreateMaterial; anything else is left alone.
  bool DestroyMaterial(Material* m);
  size_t runtimeMaterialCount() const { return materials_.size(); }

 private:
  template <class T>
  static void Insert(std::vector<T*>& list, T* item) {
    for (T* existing : list)
      if (existing == item) return;
    list.push_back(item);
  }
  template <class T>
  static void Erase(std::vector<T*>& list, T* item) {
    for (auto it = list.begin(); it != list.end(); ++it)
      if (*it == item) {
        list.erase(it);
        return;
      }
  }

  std::vector<Renderer*> renderers_;
  std::vector<ParticleSystem*> particles_;
  // The registered systems that are not idle, in the order they woke: only these are simulated,
  // so the many effects that wait for a hit or a death cost nothing until they play. An idle
  // system leaves after the pass; while particles simulate, a removed one leaves a hole.
  std::vector<ParticleSystem*> awake_;
  bool simulating_ = false;
  std::vector<TrailRenderer*> trails_;
  std::vector<Light*> lights_;
  std::vector<Camera*> cameras_;
  std::vector<std::unique_ptr<Material>> materials_;
};

}  // namespace engine
