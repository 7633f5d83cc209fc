// What rendering data costs on the CPU: building a composed mesh (done once per mesh asset) and
// a frame of particle simulation for a screenful of effects.
#include <benchmark/benchmark.h>

#include "engine/core/World.h"
#include "engine/render/Mesh.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSystem.h"
#include "engine/run/Time.h"

namespace {

using namespace engine;

std::vector<MeshPrimitive> Tree() {
  std::vector<MeshPrimitive> p(4);
  p[0].shape = PrimitiveShape::Cylinder;
  p[0].scale = Vector3(0.35f, 1.5f, 0.35f);
  for (int i = 1; i < 4; ++i) {
    p[i].shape = PrimitiveShape::Cone;
    p[i].position = Vector3(0, 1.5f + 0.7f * static_cast<float>(i), 0);
    p[i].rotation = math::Euler(0, 18.0f * static_cast<float>(i), 0);
  }
  return p;
}

void BM_BuildTreeMesh(benchmark::State& state) {
  const auto primitives = Tree();
  for (auto _ : state) benchmark::DoNotOptimize(Mesh::Build(primitives));
}
BENCHMARK(BM_BuildTreeMesh);

void BM_ParticleFrame(benchmark::State& state) {
  WorldOptions options;
  options.logToStderr = false;
  World world(std::move(options));
  for (int i = 0; i < state.range(0); ++i) {
    auto& ps = world.CreateObject("Fx").AddComponent<ParticleSystem>();
    ps.emission.rateOverTime = 50.0f;
    ps.startLifetime = 2.0f;
    ps.gravityModifier = 0.5f;
    ps.simulationSpace = ParticleSystemSimulationSpace::World;
  }
  for (int f = 0; f < 120; ++f) world.Step(1.0f / 60.0f);  // warm up to a steady count
  auto& rs = world.GetSystem<RenderSystem>();
  for (auto _ : state) {
    Time::BeginFrame(1.0f / 60.0f);
    rs.LateFrame();
  }
  state.SetItemsProcessed(state.iterations() * state.range(0) * 100);
}
BENCHMARK(BM_ParticleFrame)->Arg(10)->Arg(50);

}  // namespace
