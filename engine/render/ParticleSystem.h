#pragma once
// A particle effect: emits particles from a shape at a rate and in bursts, moves them with
// their start speed and gravity, and lets them die when their lifetime ends. The CPU
// simulation runs once a frame (RenderSystem, after LateUpdate); the host draws particles().
//
// Playing: Play() starts emitting (it also resumes a paused effect); a looping effect emits
// until Stop(), a one-shot one for `duration` and then reports isPlaying() until its last
// particle dies. Stop() ends emission at once and lets live particles finish (or clears them
// with StopEmittingAndClear). Emit(n) adds particles now, playing or not. Play, Stop and Clear
// reach the effects on child objects too unless told otherwise. Disabling the object stops and
// clears the effect; enabling it plays it again when playOnAwake is set.
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Math.h"
#include "engine/platform/Random.h"
#include "engine/render/FloatRange.h"
#include "engine/render/Material.h"
#include "engine/run/AnimationCurve.h"
#include "engine/run/Gradient.h"

namespace engine {

enum class ParticleSystemShapeType { Sphere, Hemisphere, Cone, Box, Circle };
enum class ParticleSystemSimulationSpace { Local, World };
enum class ParticleSystemStopBehavior { StopEmitting, StopEmittingAndClear };

struct ParticleBurst {
  float time = 0.0f;      // seconds into each cycle of the effect
  int count = 30;
  int cycles = 1;         // 0 repeats every `interval` for the rest of the cycle
  float interval = 0.01f;
  float probability = 1.0f;
};

struct ParticleEmission {
  bool enabled = true;
  float rateOverTime = 10.0f;  // particles per second
  std::vector<ParticleBurst> bursts;
};

// Where particles start and which way they go, in the effect's local space: a sphere or
// hemisphere (+z half) sends them outwards, a cone opens along +z with `angle`, a box sends
// them along +z, a circle (in x and y) outwards.
struct ParticleShape {
  bool enabled = true;
  ParticleSystemShapeType shapeType = ParticleSystemShapeType::Cone;
  float radius = 1.0f;
  float angle = 25.0f;  // degrees
  Vector3 boxSize{1.0f};
};

struct Particle {
  Vector3 position{0.0f};  // in the effect's simulation space
  Vector3 velocity{0.0f};
  float lifetime = 1.0f;
  float age = 0.0f;
  float startSize = 1.0f;
  Color startColor = Color::White();

  float normalizedAge() const { return lifetime > 0.0f ? age / lifetime : 1.0f; }
};

class ParticleSystem : public Component {
 public:
  float duration = 5.0f;  // seconds of one cycle; at least 0.05
  bool loop = true;
  float startDelay = 0.0f;
  FloatRange startLifetime{5.0f};
  FloatRange startSpeed{5.0f};
  FloatRange startSize{1.0f};
  Color startColor = Color::White();
  float gravityModifier = 0.0f;  // times 9.81 m/s^2 downwards in world space
  ParticleSystemSimulationSpace simulationSpace = ParticleSystemSimulationSpace::Local;
  float simulationSpeed = 1.0f;
  bool useUnscaledTime = false;
  bool playOnAwake = true;
  int maxParticles = 1000;
  bool autoRandomSeed = true;  // seeded from the World's random numbers when it wakes
  int randomSeed = 0;          // used when autoRandomSeed is off
  ParticleEmission emission;
  ParticleShape shape;
  bool colorOverLifetimeEnabled = false;
  Gradient colorOverLifetime;
  bool sizeOverLifetimeEnabled = false;
  AnimationCurve sizeOverLifetime;
  Material* material = nullptr;

  void Play() { Play(true); }
  void Play(bool withChildren);
  void Stop() { Stop(true); }
  void Stop(bool withChildren, ParticleSystemStopBehavior behavior = ParticleSystemStopBehavior::StopEmitting);
  void Pause() { Pause(true); }
  void Pause(bool withChildren);
  void Clear() { Clear(true); }
  void Clear(bool withChildren);
  void Emit(int count);
  // Advances this effect alone by `dt` seconds; the RenderSystem calls it every frame.
  void Simulate(float dt);

  bool isPlaying() const { return playing_ && !paused_; }
  bool isEmitting() const { return isPlaying() && emitting_; }
  bool isPaused() const { return paused_; }
  bool isStopped() const { return !playing_ && !paused_; }
  // Playing or holding particles (here or, with children, below).
  bool IsAlive(bool withChildren = true) const;
  // Nothing to simulate: not playing (nor paused while playing) and no particle left.
  bool idle() const { return !playing_ && particles_.empty(); }
  int particleCount() const { return static_cast<int>(particles_.size()); }
  // Seconds into the current cycle.
  float time() const { return cycleTime_; }
  const std::vector<Particle>& particles() const { return particles_; }

  // For drawing: where a particle is in the world, and its colour and size now.
  Vector3 WorldPosition(const Particle& p) const;
  Color ColorOf(const Particle& p) const;
  float SizeOf(const Particle& p) const;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class RenderSystem;
  std::vector<ParticleSystem*> Family(bool includeInactive) const;
  void Wake();
  void PlaySelf();
  void StopSelf(ParticleSystemStopBehavior behavior);
  void Age(float dt);
  void Advance(float dt);
  void EmitDuring(float from, float to);
  void EmitOne();
  void SampleShape(Vector3& position, Vector3& direction);
  float cycleLength() const;

  std::vector<Particle> particles_;
  Random rng_{1};
  bool playing_ = false;
  bool emitting_ = false;
  bool paused_ = false;
  float cycleTime_ = 0.0f;
  float delayLeft_ = 0.0f;
  float rateCarry_ = 0.0f;
  bool listed_ = false;  // registered with the RenderSystem (enabled)
  bool awake_ = false;   // in its list of systems simulated each frame
};

}  // namespace engine
