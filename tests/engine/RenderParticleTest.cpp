// Particle effects in simulated time: play, emit, stop, clear, lifetimes, emission by rate and
// burst, one-shot effects ending, children, activation, spaces and determinism.
#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "engine/render/ParticleSystem.h"
#include "support/TestWorld.h"

using namespace engine;

namespace {

// GoogleTest builds a new fixture for each test, so simulated time and the effects made in tw do
// not carry over from one test to the next.
class RenderParticleTest : public ::testing::Test {
 protected:
  // A quiet effect: nothing by rate, not playing until told.
  ParticleSystem& Make(const std::string& name = "Fx", Transform* parent = nullptr) {
    SceneObject& so = tw->CreateObject(name, parent);
    // On an active object the effect would start as soon as the component is added, because
    // playOnAwake is true by default. Adding it to an inactive object lets the false below take
    // hold before SetActive(true) wakes it.
    so.SetActive(false);  // set up before it wakes
    auto& ps = so.AddComponent<ParticleSystem>();
    ps.playOnAwake = false;
    // With no rate and no start speed, a test knows exactly how many particles to expect and where
    // they are. Tests that need a rate, bursts or motion set them on the returned reference.
    ps.emission.rateOverTime = 0.0f;
    ps.startLifetime = 1.0f;
    ps.startSpeed = 0.0f;
    so.SetActive(true);
    return ps;
  }
  test::TestWorld tw;
};

TEST_F(RenderParticleTest, PlayEmitStopAndClear) {
  ParticleSystem& ps = Make();
  EXPECT_FALSE(ps.isPlaying());
  EXPECT_TRUE(ps.isStopped());
  ps.Emit(4);
  EXPECT_EQ(ps.particleCount(), 4) << "emitting needs no play";
  ps.Play();
  EXPECT_TRUE(ps.isPlaying());
  EXPECT_TRUE(ps.isEmitting());
  // Three frames are 0.05 s, far inside the 1 s lifetime, and the rate is zero, so the count has
  // to stay at 4 while the effect plays.
  tw.Step(3);
  // A plain Stop ends emission only. isPlaying turns false at once, while IsAlive stays true for
  // as long as particles are left.
  ps.Stop();
  EXPECT_FALSE(ps.isPlaying());
  EXPECT_TRUE(ps.IsAlive()) << "live particles run out after a stop";
  EXPECT_EQ(ps.particleCount(), 4);
  ps.Clear();
  EXPECT_EQ(ps.particleCount(), 0);
  EXPECT_FALSE(ps.IsAlive());
  ps.Emit(2);
  // This behaviour drops the live particles within the call itself; no step runs before the count
  // is read.
  ps.Stop(true, ParticleSystemStopBehavior::StopEmittingAndClear);
  EXPECT_EQ(ps.particleCount(), 0);
}

TEST_F(RenderParticleTest, ParticlesDieWhenTheirLifetimeEnds) {
  ParticleSystem& ps = Make();
  ps.startLifetime = 0.5f;
  ps.Emit(3);
  // 0.45 s of a 0.5 s lifetime gives a normalized age of 0.45 / 0.5 = 0.9. The next 0.1 s brings
  // the age to 0.55 s, past the end.
  tw.Advance(0.45f);
  EXPECT_EQ(ps.particleCount(), 3);
  EXPECT_NEAR(ps.particles()[0].normalizedAge(), 0.9f, 0.01f);
  tw.Advance(0.1f);
  EXPECT_EQ(ps.particleCount(), 0);
  // A range makes each particle draw its own lifetime at emission. Fifty draws make a value
  // outside the bounds likely to show up.
  ps.startLifetime = FloatRange(0.2f, 0.8f);
  ps.Emit(50);
  for (const Particle& p : ps.particles()) {
    EXPECT_GE(p.lifetime, 0.2f);
    EXPECT_LE(p.lifetime, 0.8f);
  }
  // 0.85 s is longer than the upper bound of 0.8 s, so all must be gone whatever lifetimes were
  // drawn.
  tw.Advance(0.85f);
  EXPECT_EQ(ps.particleCount(), 0);
}

TEST_F(RenderParticleTest, RateAndBurstsEmitOnTime) {
  ParticleSystem& ps = Make();
  ps.duration = 1.0f;
  // Ten seconds outlasts the whole test, so no particle dies and the count equals the total
  // emitted so far.
  ps.startLifetime = 10.0f;
  ps.emission.rateOverTime = 30.0f;
  // The first burst gives 5 particles at 0 s, once. The second gives 2 at a time, three times, 0.1
  // s apart from 0.5 s on: at 0.5, 0.6 and 0.7 s, so 6 per cycle.
  ps.emission.bursts = {ParticleBurst{0.0f, 5, 1, 0.01f, 1.0f}, ParticleBurst{0.5f, 2, 3, 0.1f, 1.0f}};
  ps.Play();
  tw.Step(1);
  EXPECT_EQ(ps.particleCount(), 5) << "the burst at 0 fires on the first frame; the rate has not made one yet";
  // The rate yields 30 * 31 / 60 = 15.5, so 15 whole particles; with both bursts that makes 22.
  // The tolerance of 1 absorbs rounding at frame borders.
  tw.Advance(0.5f);  // 31 frames in all: the repeating burst has fired at 0.5, not yet at 0.6
  EXPECT_NEAR(ps.particleCount(), 5 + 2 + 15, 1) << "15 by rate in 31 / 60 s";
  // Now 61 frames have run: 5 from the first burst, 6 from the repeating one, 30 by rate and 5
  // more from the new cycle, 46 in all.
  tw.Advance(0.5f);  // past 1 s the cycle loops and the first burst fires again
  EXPECT_NEAR(ps.particleCount(), 5 + 2 * 3 + 30 + 5, 1);
}

TEST_F(RenderParticleTest, OneShotEffectPlaysUntilItsLastParticleDies) {
  ParticleSystem& ps = Make();
  ps.loop = false;
  ps.duration = 0.5f;
  ps.startLifetime = 0.3f;
  // The burst at 0.4 s lies inside the 0.5 s duration, but its particles live until about 0.7 s.
  // That leaves a stretch where emission is over and the effect still counts as playing.
  ps.emission.bursts = {ParticleBurst{0.4f, 3, 1, 0.01f, 1.0f}};
  ps.Play();
  tw.Advance(0.45f);
  EXPECT_EQ(ps.particleCount(), 3);
  tw.Advance(0.1f);
  EXPECT_TRUE(ps.isPlaying()) << "emission is over but particles remain";
  EXPECT_FALSE(ps.isEmitting());
  // The clock is now at 0.75 s, past the death of the last particle, and that is what ends a
  // one-shot effect.
  tw.Advance(0.2f);
  EXPECT_EQ(ps.particleCount(), 0);
  EXPECT_FALSE(ps.isPlaying());
  ps.Play();
  EXPECT_TRUE(ps.isPlaying()) << "plays again from the start";
  // The burst fires again only if Play rewound the effect's own time to zero; a clock carried on
  // from 0.75 s would already be past it.
  tw.Advance(0.45f);
  EXPECT_EQ(ps.particleCount(), 3);
}

// An effect that sat idle for a while (never played, stopped and run out, a finished one-shot,
// switched off) and is then started behaves as a new one would: it emits at the same times,
// and after a stop its live particles age out on time.
TEST_F(RenderParticleTest, AnEffectThatSatIdleStartsLikeANewOne) {
  enum class Before { Nothing, StoppedAndRunOut, FinishedOneShot, Deactivated };
  enum class Start { Play, Emit, Activate };
  struct Case {
    const char* name;
    Before before;
    Start start;
  };
  // Ages depend on both the rate and the burst at 0.25 s, so a start time that is off by some
  // frames changes the list that ages returns.
  auto setUp = [](ParticleSystem& ps) {
    ps.duration = 1.0f;
    ps.startLifetime = 0.5f;
    ps.emission.rateOverTime = 20.0f;
    ps.emission.bursts = {ParticleBurst{0.25f, 3, 1, 0.01f, 1.0f}};
  };
  auto ages = [](const ParticleSystem& ps) {
    std::vector<float> a;
    for (const Particle& p : ps.particles()) a.push_back(p.age);
    return a;
  };
  for (const Case& c : {Case{"never played, then played", Before::Nothing, Start::Play},
                        Case{"never played, then emitted from", Before::Nothing, Start::Emit},
                        Case{"stopped and run out, then played", Before::StoppedAndRunOut, Start::Play},
                        Case{"stopped and run out, then emitted from", Before::StoppedAndRunOut, Start::Emit},
                        Case{"finished one-shot, then played", Before::FinishedOneShot, Start::Play},
                        Case{"switched off, then on again", Before::Deactivated, Start::Activate}}) {
    SCOPED_TRACE(c.name);
    ParticleSystem& idle = Make("Idle");
    setUp(idle);
    switch (c.before) {
      case Before::Nothing: break;
      case Before::StoppedAndRunOut:
        idle.Play();
        // 0.3 s is past the burst at 0.25 s, so the effect has live particles when it is stopped.
        // They run out during the 2 s wait below.
        tw.Advance(0.3f);
        idle.Stop();
        break;
      case Before::FinishedOneShot:
        idle.loop = false;
        idle.duration = 0.3f;
        idle.Play();
        break;
      case Before::Deactivated:
        idle.Play();
        tw.Advance(0.3f);
        // With playOnAwake set, switching the object on later starts the effect without a call to
        // Play.
        idle.playOnAwake = true;
        idle.sceneObject().SetActive(false);
        break;
    }
    // The world clock moves on by 2 s while the effect idles. Time that leaked into its own clock
    // would show up as particles emitted too early or aged too far.
    tw.Advance(2.0f);
    ASSERT_FALSE(idle.IsAlive(false));
    // The one-shot case shortened duration to 0.3 s, so the settings are written again. setUp
    // leaves loop alone, which is why the fresh effect copies it from the idle one.
    setUp(idle);
    ParticleSystem& fresh = Make("Fresh");
    setUp(fresh);
    fresh.loop = idle.loop;
    switch (c.start) {
      case Start::Play: idle.Play(); break;
      case Start::Emit: idle.Emit(4); break;
      case Start::Activate: idle.sceneObject().SetActive(true); break;
    }
    if (c.start == Start::Emit) {
      fresh.Emit(4);
    } else {
      // Make turns playOnAwake off, so the fresh effect needs an explicit Play in the activation
      // case too.
      fresh.Play();
    }
    for (int frame = 0; frame < 60; ++frame) {
      // Twenty frames are 0.33 s, past the burst and short of the 0.5 s lifetime. The check for
      // live particles keeps the comparison from passing on two empty lists. The 40 frames left,
      // 0.67 s, outlast the particles.
      if (frame == 20) {
        ASSERT_GT(fresh.particleCount(), 0);
        idle.Stop();
        fresh.Stop();
      }
      tw.Step();
      // Both effects step in the same world by the same frame times, so their ages can be compared
      // exactly, without a tolerance.
      ASSERT_EQ(ages(idle), ages(fresh)) << "frame " << frame;
    }
    EXPECT_FALSE(idle.IsAlive(false)) << "0.5 s after the stop every particle is gone";
  }
}

TEST_F(RenderParticleTest, PauseFreezesAndPlayResumes) {
  ParticleSystem& ps = Make();
  ps.startLifetime = 0.2f;
  ps.Emit(1);
  ps.Pause();
  // The pause is longer than the 0.2 s lifetime, so the particle survives only if its age stands
  // still. After Play it needs just the 0.25 s below to die.
  tw.Advance(0.5f);
  EXPECT_EQ(ps.particleCount(), 1);
  EXPECT_TRUE(ps.isPaused());
  ps.Play();
  EXPECT_FALSE(ps.isPaused());
  tw.Advance(0.25f);
  EXPECT_EQ(ps.particleCount(), 0);
}

TEST_F(RenderParticleTest, PlayStopAndClearReachChildren) {
  ParticleSystem& parent = Make("Parent");
  ParticleSystem& child = Make("Child", &parent.transform());
  parent.Play();
  EXPECT_TRUE(child.isPlaying());
  parent.Stop(false);
  EXPECT_TRUE(child.isPlaying()) << "told to leave the children alone";
  child.Emit(2);
  // Clear takes the children along by default, even though the parent itself has been stopped and
  // the child is still playing.
  parent.Clear();
  EXPECT_EQ(child.particleCount(), 0);
  parent.Stop();
  EXPECT_FALSE(child.isPlaying());
  parent.Play(false);
  EXPECT_FALSE(child.isPlaying());
}

TEST_F(RenderParticleTest, ActivationPlaysOnAwakeAndDeactivationClears) {
  SceneObject& so = tw->CreateObject("Dust");
  auto& ps = so.AddComponent<ParticleSystem>();  // plays on awake by default
  EXPECT_TRUE(ps.isPlaying());
  ps.Emit(3);
  // Deactivation drops the particles at once, unlike Stop, which lets them run out.
  so.SetActive(false);
  EXPECT_FALSE(ps.isPlaying());
  EXPECT_EQ(ps.particleCount(), 0);
  ps.Play();
  EXPECT_FALSE(ps.isPlaying()) << "an inactive effect cannot play";
  // playOnAwake applies to this later activation as well, not only to the first one.
  so.SetActive(true);
  EXPECT_TRUE(ps.isPlaying());
}

TEST_F(RenderParticleTest, MaxParticlesCapsEmission) {
  ParticleSystem& ps = Make();
  ps.maxParticles = 10;
  // A request above the cap is cut to the free slots rather than refused.
  ps.Emit(50);
  EXPECT_EQ(ps.particleCount(), 10);
}

TEST_F(RenderParticleTest, WorldSpaceParticlesStayBehindAndGravityPulls) {
  ParticleSystem& local = Make("Local");
  ParticleSystem& world = Make("World");
  world.simulationSpace = ParticleSystemSimulationSpace::World;
  for (ParticleSystem* ps : {&local, &world}) {
    // A zero radius puts the particle exactly at the emitter, so after the move its x is either 5
    // (follows) or 0 (stays).
    ps->shape.radius = 0.0f;
    ps->Emit(1);
    ps->transform().setPosition(Vector3(5, 0, 0));
  }
  EXPECT_NEAR(local.WorldPosition(local.particles()[0]).x, 5.0f, 1e-5f);
  EXPECT_NEAR(world.WorldPosition(world.particles()[0]).x, 0.0f, 1e-5f);
  world.gravityModifier = 1.0f;
  // After 0.5 s the speed is 9.81 * 0.5 = 4.9 downwards and the fall about 9.81 * 0.25 / 2 = 1.2,
  // hence the bound of -1.
  tw.Advance(0.5f);
  EXPECT_NEAR(world.particles()[0].velocity.y, -9.81f * 0.5f, 0.01f);
  EXPECT_LT(world.WorldPosition(world.particles()[0]).y, -1.0f);
}

TEST_F(RenderParticleTest, SameSeedSameParticles) {
  auto positions = [](uint64_t seed) {
    test::TestWorldOptions o;
    o.seed = seed;
    // Each call builds its own world from the seed, so equal results cannot come from shared
    // state. The sphere shape makes positions depend on random draws.
    test::TestWorld w(std::move(o));
    auto& ps = w->CreateObject("Fx").AddComponent<ParticleSystem>();
    ps.shape.shapeType = ParticleSystemShapeType::Sphere;
    ps.Emit(5);
    std::vector<Vector3> out;
    for (const Particle& p : ps.particles()) out.push_back(p.position);
    return out;
  };
  EXPECT_EQ(positions(7), positions(7));
  EXPECT_NE(positions(7), positions(8));
}

TEST_F(RenderParticleTest, ColorAndSizeFollowTheirCurvesOverLifetime) {
  ParticleSystem& ps = Make();
  ps.startColor = Color(1, 1, 1, 1);
  ps.startSize = 2.0f;
  ps.colorOverLifetimeEnabled = true;
  ps.colorOverLifetime.SetKeys({{Color::White(), 0.0f}, {Color::Red(), 1.0f}}, {{1.0f, 0.0f}, {0.0f, 1.0f}});
  ps.sizeOverLifetimeEnabled = true;
  ps.sizeOverLifetime = AnimationCurve::Linear(0, 1, 1, 0);
  ps.Emit(1);
  // At half the lifetime, white to red leaves green at 0.5, alpha is halfway from 1 to 0, and the
  // size is 2 * 0.5 = 1.
  tw.Advance(0.5f);
  const Particle& p = ps.particles()[0];
  EXPECT_NEAR(ps.ColorOf(p).g, 0.5f, 0.02f);
  EXPECT_NEAR(ps.ColorOf(p).a, 0.5f, 0.02f);
  EXPECT_NEAR(ps.SizeOf(p), 1.0f, 0.04f);
}

TEST_F(RenderParticleTest, LoadsFromSceneData) {
  tw.LoadScene(R"({"objects": [{"id": "fx", "name": "Sparks", "components": [{"type": "ParticleSystem",
    "loop": false, "duration": 1, "startLifetime": [0.5, 1.0], "startSpeed": 3, "playOnAwake": true,
    "emission": {"rateOverTime": 0, "bursts": [{"time": 0, "count": 12}]},
    "shape": {"shapeType": "Sphere", "radius": 0.2}}]}]})");
  auto* ps = tw->FindFirst<ParticleSystem>();
  ASSERT_NE(ps, nullptr);
  // A pair of numbers in the scene data becomes a range, while the single startSpeed gives each
  // particle the same speed. The velocities are compared by length because directions differ over
  // the sphere.
  EXPECT_EQ(ps->startLifetime, FloatRange(0.5f, 1.0f));
  tw.Step(1);
  EXPECT_EQ(ps->particleCount(), 12);
  for (const Particle& p : ps->particles()) EXPECT_NEAR(glm::length(p.velocity), 3.0f, 1e-4f);
}

TEST_F(RenderParticleTest, ARateFarPastTheFreeSlotsFillsThemAndStops) {
  // Emission is bounded by the free slots: no loop per unit asked for, no count overflow.
  for (const float rate : {1e9f, std::numeric_limits<float>::max()}) {
    ParticleSystem& ps = Make();
    // At 1e9 per second a single frame asks for about 16.7 million particles; the largest float
    // asks for more than an integer count can hold. The cap has to apply before any such
    // conversion or loop.
    ps.maxParticles = 40;
    ps.emission.rateOverTime = rate;
    ps.Play();
    tw.Advance(0.5f);
    EXPECT_EQ(ps.particleCount(), 40) << rate;
    ps.startLifetime = 0.1f;
    // By now 1.5 s have passed, so the first forty, with their 1 s lifetime, are dead and 0.1 s
    // ones have taken their slots. A full count shows that freed slots are refilled within the
    // same frame.
    tw.Advance(1.0f);
    EXPECT_EQ(ps.particleCount(), 40) << "dead ones are replaced at once, rate " << rate;
  }
}

}  // namespace
