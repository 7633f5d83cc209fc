// Frame dispatch and scene loading.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/content/SceneManager.h"
#include "engine/core/World.h"
#include "engine/reflect/Reflect.h"

using namespace engine;

namespace {

class Ticker : public Behaviour {
 public:
  int ticks = 0;
  void Update() override { ++ticks; }
};
class Idle : public Behaviour {
 public:
  int value = 0;
};
class Spinner : public Behaviour {
 public:
  float speed = 1;
  Vector3 axis{0, 1, 0};
  std::string label;
};

REFLECT_TYPE(Spinner, Behaviour) {
  t.field("speed", &Spinner::speed);
  t.field("axis", &Spinner::axis);
  t.field("label", &Spinner::label);
}

WorldOptions Quiet() {
  WorldOptions o;
  o.logToStderr = false;
  return o;
}

// (a) 10,000 behaviours, 1,000 of which override Update, through the World's frame.
void BM_FrameDispatch(benchmark::State& state) {
  World world(Quiet());
  for (int i = 0; i < 10000; ++i) {
    SceneObject& so = world.CreateObject("b");
    if (i % 10 == 0)
      so.AddComponent<Ticker>();
    else
      so.AddComponent<Idle>();
  }
  world.Step(1.0f / 60);
  for (auto _ : state) world.Step(1.0f / 60);
  state.counters["updates/frame"] = static_cast<double>(world.updateListSize());
}
BENCHMARK(BM_FrameDispatch)->Repetitions(5)->ReportAggregatesOnly(true);

// The same 1,000 virtual Update calls in a plain loop: the floor the frame is compared to.
void BM_PlainVirtualLoop(benchmark::State& state) {
  World world(Quiet());
  std::vector<Component*> list;
  for (int i = 0; i < 1000; ++i) list.push_back(&world.CreateObject("b").AddComponent<Ticker>());
  for (auto _ : state) {
    for (Component* c : list) c->Update();
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_PlainVirtualLoop)->Repetitions(5)->ReportAggregatesOnly(true);

// A frame of 10,000 behaviours none of which overrides a hook: should cost nothing per behaviour.
void BM_FrameOfIdleBehaviours(benchmark::State& state) {
  World world(Quiet());
  for (int i = 0; i < 10000; ++i) world.CreateObject("b").AddComponent<Idle>();
  world.Step(1.0f / 60);
  for (auto _ : state) world.Step(1.0f / 60);
}
BENCHMARK(BM_FrameOfIdleBehaviours);

void BM_EmptyFrame(benchmark::State& state) {
  World world(Quiet());
  world.Step(1.0f / 60);
  for (auto _ : state) world.Step(1.0f / 60);
}
BENCHMARK(BM_EmptyFrame);

// (c) A scene of 5,000 objects (each with a transform and a reflected component, in groups of
// ten under a parent) built from JSON text.
std::string BigScene() {
  std::string s = R"({"objects": [)";
  for (int g = 0; g < 500; ++g) {
    if (g) s += ',';
    s += R"({"id": "g)" + std::to_string(g) + R"(", "position": [1, 0, 2], "components": [{"type": "Spinner", "speed": 2, "label": "group"}], "children": [)";
    for (int c = 0; c < 9; ++c) {
      if (c) s += ',';
      s += R"({"id": "g)" + std::to_string(g) + "c" + std::to_string(c) +
           R"(", "position": [0, 1, 0], "rotation": [0, 45, 0], "components": [{"type": "Spinner", "axis": [0, 0, 1]}]})";
    }
    s += "]}";
  }
  return s + "]}";
}

void BM_LoadScene5000(benchmark::State& state) {
  const std::string text = BigScene();
  for (auto _ : state) {
    World world(Quiet());
    std::vector<ContentError> problems;
    Scene* scene = world.sceneManager().LoadSceneFromText("big", text, LoadSceneMode::Single, problems);
    if (!scene || world.objectCount() != 5000) state.SkipWithError("scene did not load");
    benchmark::DoNotOptimize(scene);
  }
}
BENCHMARK(BM_LoadScene5000)->Unit(benchmark::kMillisecond);

}  // namespace
