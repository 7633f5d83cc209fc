// What a frame of animators costs: a crowd of enemies, each with a two-layer controller whose
// looping clips raise events, their speed parameter written every frame as the game does.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/Behaviour.h"
#include "engine/core/World.h"
#include "engine/reflect/Reflect.h"

namespace {

using namespace engine;

class StepCounter : public Behaviour {
 public:
  int steps = 0;
  void Footstep() { ++steps; }
};
// The name given here is the string that the Run state's events carry in Fill, so the two must
// change together.
REFLECT_TYPE(StepCounter, Behaviour) { t.method("Footstep", &StepCounter::Footstep); }

// Speed moves a layer between Idle and Run around a threshold of 0.1, and the Attack trigger can
// interrupt from any state. Attack's way back to Idle carries no condition.
void Fill(AnimatorController& c) {
  c.parameters = {{"Speed", AnimatorParameterType::Float, {}}, {"Attack", AnimatorParameterType::Trigger, {}}};
  AnimatorLayer base;
  base.name = "Base";
  base.states.resize(3);
  base.states[0].name = "Idle";
  base.states[0].clip = {"idle", 1.0f, true, 30.0f};
  base.states[1].name = "Run";
  base.states[1].clip = {"run", 0.5f, true, 30.0f};
  base.states[1].events = {{0.0f, "Footstep", {}}, {0.25f, "Footstep", {}}};
  base.states[2].name = "Attack";
  base.states[2].clip = {"attack", 0.8f, false, 30.0f};
  AnimatorTransition run{"Idle", "Run", false, 1.0f, 0.0f, false, {{"Speed", AnimatorConditionMode::Greater, 0.1f}}};
  AnimatorTransition stop{"Run", "Idle", false, 1.0f, 0.0f, false, {{"Speed", AnimatorConditionMode::Less, 0.1f}}};
  AnimatorTransition back{"Attack", "Idle", true, 1.0f, 0.0f, false, {}};
  base.transitions = {run, stop, back};
  base.anyStateTransitions = {{"", "Attack", false, 1.0f, 0.0f, false, {{"Attack", AnimatorConditionMode::If}}}};
  // Copied once the base layer is complete, so both layers have the same states, events and
  // transitions and differ in name only.
  AnimatorLayer upper = base;
  upper.name = "Upper";
  c.layers = {base, upper};
  c.Link();
}

void BM_AnimatorFrame(benchmark::State& state) {
  // Declared before the World, so it is destroyed after it: every animator holds a pointer to this
  // one controller.
  AnimatorController controller;
  Fill(controller);
  WorldOptions options;
  options.logToStderr = false;
  World world(std::move(options));
  std::vector<Animator*> animators;
  for (std::int64_t i = 0; i < state.range(0); ++i) {
    SceneObject& so = world.CreateObject("Enemy " + std::to_string(i));
    so.AddComponent<StepCounter>();
    Animator& a = so.AddComponent<Animator>();
    a.controller = &controller;
    animators.push_back(&a);
  }
  int frame = 0;
  for (auto _ : state) {
    ++frame;
    for (size_t i = 0; i < animators.size(); ++i) {
      // The speed flips between 0 and 49 every 90 frames, with neighbours in opposite phase: at
      // frame 1 animator 0 gets 0 and animator 1 gets 49. Both values lie clear of the threshold,
      // so roughly half the crowd is told to run at a time.
      animators[i]->SetFloat("Speed", (frame / 90 + i) % 2 ? 49.0f : 0.0f);
      // Each animator is triggered once in 120 frames, staggered by its index so that the attacks
      // are spread out: animator 1 at frame 119, animator 0 at frame 120.
      if ((frame + static_cast<int>(i)) % 120 == 0) animators[i]->SetTrigger("Attack");
    }
    world.Step(1.0f / 60.0f);
  }
  // Counts one item per animator per frame, which makes the rates for 50 and 500 animators
  // comparable.
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_AnimatorFrame)->Arg(50)->Arg(500);

}  // namespace
