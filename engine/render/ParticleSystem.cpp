/*
 * Emits, moves, ages and removes the particles of one effect on the CPU. Play only sets flags and
 * asks the RenderSystem to wake the effect; the work happens in Simulate, which first ages the
 * live particles and then lets Advance split the time step into pieces of a cycle, each handed to
 * EmitDuring. Rate emission, bursts and direct calls to Emit all end in EmitOne, so maxParticles
 * holds on every path. All random draws come from one generator seeded in Awake, so changing the
 * order or number of draws changes what a fixed seed produces.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/content/ObjectCodecs.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/Material.h"
#include "engine/render/RenderSystem.h"

namespace engine {

// The numbers match the enumerators' order in the header, so reordering one side means changing
// the other.
REFLECT_ENUM(ParticleSystemShapeType, {"Sphere", 0}, {"Hemisphere", 1}, {"Cone", 2}, {"Box", 3}, {"Circle", 4});
REFLECT_ENUM(ParticleSystemSimulationSpace, {"Local", 0}, {"World", 1});
REFLECT_ENUM(ParticleSystemStopBehavior, {"StopEmitting", 0}, {"StopEmittingAndClear", 1});
REFLECT_TYPE(ParticleBurst, void) {
  t.field("time", &ParticleBurst::time);
  t.field("count", &ParticleBurst::count, kNotNegative);
  t.field("cycles", &ParticleBurst::cycles);
  t.field("interval", &ParticleBurst::interval);
  t.field("probability", &ParticleBurst::probability);
}
REFLECT_TYPE(ParticleEmission, void) {
  t.field("enabled", &ParticleEmission::enabled);
  t.field("rateOverTime", &ParticleEmission::rateOverTime);
  t.field("bursts", &ParticleEmission::bursts);
}
REFLECT_TYPE(ParticleShape, void) {
  t.field("enabled", &ParticleShape::enabled);
  t.field("shapeType", &ParticleShape::shapeType);
  t.field("radius", &ParticleShape::radius);
  t.field("angle", &ParticleShape::angle);
  t.field("boxSize", &ParticleShape::boxSize);
}
// Only the authored settings are listed; the running state, such as live particles and cycle time,
// is left out.
REFLECT_TYPE(ParticleSystem, Component) {
  t.field("duration", &ParticleSystem::duration);
  t.field("loop", &ParticleSystem::loop);
  t.field("startDelay", &ParticleSystem::startDelay);
  t.field("startLifetime", &ParticleSystem::startLifetime);
  t.field("startSpeed", &ParticleSystem::startSpeed);
  t.field("startSize", &ParticleSystem::startSize);
  t.field("startColor", &ParticleSystem::startColor);
  t.field("gravityModifier", &ParticleSystem::gravityModifier);
  t.field("simulationSpace", &ParticleSystem::simulationSpace);
  t.field("simulationSpeed", &ParticleSystem::simulationSpeed);
  t.field("useUnscaledTime", &ParticleSystem::useUnscaledTime);
  t.field("playOnAwake", &ParticleSystem::playOnAwake);
  t.field("maxParticles", &ParticleSystem::maxParticles, kNotNegative);
  t.field("autoRandomSeed", &ParticleSystem::autoRandomSeed);
  t.field("randomSeed", &ParticleSystem::randomSeed);
  t.field("emission", &ParticleSystem::emission);
  t.field("shape", &ParticleSystem::shape);
  t.field("colorOverLifetimeEnabled", &ParticleSystem::colorOverLifetimeEnabled);
  t.field("colorOverLifetime", &ParticleSystem::colorOverLifetime);
  t.field("sizeOverLifetimeEnabled", &ParticleSystem::sizeOverLifetimeEnabled);
  t.field("sizeOverLifetime", &ParticleSystem::sizeOverLifetime);
  t.field("material", &ParticleSystem::material);
  // The casts pick the overload without arguments, which also reaches the effects on child
  // objects. Emit has no overloads and needs no cast.
  t.method("Play", static_cast<void (ParticleSystem::*)()>(&ParticleSystem::Play));
  t.method("Stop", static_cast<void (ParticleSystem::*)()>(&ParticleSystem::Stop));
  t.method("Pause", static_cast<void (ParticleSystem::*)()>(&ParticleSystem::Pause));
  t.method("Clear", static_cast<void (ParticleSystem::*)()>(&ParticleSystem::Clear));
  t.method("Emit", &ParticleSystem::Emit);
}

namespace {
constexpr float kGravity = 9.81f;
constexpr float kMinCycle = 0.05f;
constexpr float kMinBurstInterval = 0.01f;
}  // namespace

// ---------------------------------------------------------------- control

std::vector<ParticleSystem*> ParticleSystem::Family(bool includeInactive) const {
  return sceneObject().GetComponentsInChildren<ParticleSystem>(includeInactive);
}

void ParticleSystem::Play(bool withChildren) {
  if (!withChildren) return PlaySelf();
  for (ParticleSystem* p : Family(false)) p->PlaySelf();
}

void ParticleSystem::Stop(bool withChildren, ParticleSystemStopBehavior behavior) {
  if (!withChildren) return StopSelf(behavior);
  for (ParticleSystem* p : Family(true)) p->StopSelf(behavior);
}

// Skips effects that neither play nor hold particles. Marked as paused, such an effect would use
// up its next Play on clearing the flag instead of starting.
void ParticleSystem::Pause(bool withChildren) {
  for (ParticleSystem* p : withChildren ? Family(true) : std::vector<ParticleSystem*>{this})
    if (p->playing_ || !p->particles_.empty()) p->paused_ = true;
}

// Removes the particles but leaves the playing state and cycle time alone, so a playing effect
// goes on emitting.
void ParticleSystem::Clear(bool withChildren) {
  for (ParticleSystem* p : withChildren ? Family(true) : std::vector<ParticleSystem*>{this}) p->particles_.clear();
}

void ParticleSystem::PlaySelf() {
  // An effect on an inactive object cannot play, as it would never be simulated.
  if (!sceneObject().activeInHierarchy()) return;
  // Resuming keeps the cycle time, remaining delay and rate carry, so emission continues where it
  // was held.
  if (paused_) {
    paused_ = false;
    return;
  }
  // Also true for a one-shot effect that has finished emitting but still has live particles: Play
  // does not restart it until they are gone or it is stopped.
  if (playing_) return;
  playing_ = true;
  emitting_ = true;
  cycleTime_ = 0.0f;
  delayLeft_ = std::max(0.0f, startDelay);
  rateCarry_ = 0.0f;
  Wake();
}

// Clearing the paused flag matters as well: Simulate returns early while it is set, and the
// remaining particles would never age out. The delay and rate carry are left as they are, since
// PlaySelf resets them.
void ParticleSystem::StopSelf(ParticleSystemStopBehavior behavior) {
  playing_ = false;
  emitting_ = false;
  paused_ = false;
  cycleTime_ = 0.0f;
  if (behavior == ParticleSystemStopBehavior::StopEmittingAndClear) particles_.clear();
}

void ParticleSystem::Emit(int count) {
  // Bounded by the free slots: a full system costs nothing, however many are asked for.
  for (int i = 0; i < count && static_cast<int>(particles_.size()) < maxParticles; ++i) EmitOne();
  // Emit may be called on a stopped effect that is not being simulated; without this its particles
  // would hang still and never die.
  if (!particles_.empty()) Wake();
}

void ParticleSystem::Wake() {
  if (listed_ && !awake_) world().GetSystem<RenderSystem>().Wake(*this);
}

bool ParticleSystem::IsAlive(bool withChildren) const {
  for (const ParticleSystem* p : withChildren ? Family(true) : std::vector<ParticleSystem*>{})
    if (p->isPlaying() || !p->particles_.empty()) return true;
  // Checked for both arguments; without children the loop above runs over an empty list and this
  // is the whole answer.
  return isPlaying() || !particles_.empty();
}

// ---------------------------------------------------------------- simulation

void ParticleSystem::Simulate(float dt) {
  if (paused_ || dt <= 0.0f) return;
  dt *= std::max(0.0f, simulationSpeed);
  // Ageing comes before emission, so particles emitted in this step start at age 0 and first move
  // in the next one.
  Age(dt);
  if (playing_ && emitting_) Advance(dt);
  // A finished one-shot effect keeps playing until its last particle is gone.
  if (playing_ && !emitting_ && particles_.empty()) playing_ = false;
}

void ParticleSystem::Age(float dt) {
  Vector3 gravity(0.0f, -kGravity * gravityModifier, 0.0f);
  // Local particles are stored in the object's space, so world-down has to be turned into that
  // space or gravity would tilt with the object.
  if (simulationSpace == ParticleSystemSimulationSpace::Local) gravity = transform().InverseTransformDirection(gravity);
  for (Particle& p : particles_) {
    p.age += dt;
    // Velocity is updated before position, so the new velocity already counts in this step.
    p.velocity += gravity * dt;
    p.position += p.velocity * dt;
  }
  particles_.erase(std::remove_if(particles_.begin(), particles_.end(),
                                  [](const Particle& p) { return p.age >= p.lifetime; }),
                   particles_.end());
}

// The lower bound keeps the loop in Advance moving: with a length of 0 a looping effect would take
// steps of 0 and never finish.
float ParticleSystem::cycleLength() const { return std::max(kMinCycle, duration); }

void ParticleSystem::Advance(float dt) {
  // The delay is spent once per Play, not per cycle. What is left of the step still emits: with
  // 0.3 s of delay and a step of 0.5 s, 0.2 s go to emission.
  if (delayLeft_ > 0.0f) {
    const float used = std::min(delayLeft_, dt);
    delayLeft_ -= used;
    dt -= used;
    if (dt <= 0.0f) return;
  }
  const float length = cycleLength();
  // Splits the step at cycle ends so that each cycle gets its own bursts. With a length of 5, a
  // cycle time of 4.9 and a step of 0.3, it emits for [4.9, 5) and then, when looping, for [0,
  // 0.2).
  while (dt > 0.0f && emitting_) {
    const float step = std::min(dt, length - cycleTime_);
    EmitDuring(cycleTime_, cycleTime_ + step);
    cycleTime_ += step;
    dt -= step;
    // The small tolerance ends the cycle even when rounding leaves the sum just short of the
    // length.
    if (cycleTime_ >= length - 1e-6f) {
      if (loop) {
        cycleTime_ = 0.0f;
      } else {
        cycleTime_ = length;
        emitting_ = false;
      }
    }
  }
}

// Emission for the part [from, to) of the current cycle.
void ParticleSystem::EmitDuring(float from, float to) {
  if (!emission.enabled) return;
  // What is due beyond the free slots is dropped, not carried, so no rate overflows the count.
  const float free = static_cast<float>(std::max(0, maxParticles - static_cast<int>(particles_.size())));
  // Keeps the fraction of a particle between steps. At 10 per second and steps of 0.016 s each
  // adds 0.16, so the seventh reaches 1.12, emits one and carries 0.12. A negative rate counts as
  // 0.
  rateCarry_ = std::min(rateCarry_ + std::max(0.0f, emission.rateOverTime) * (to - from), free + 1.0f);
  const float due = std::floor(rateCarry_);
  rateCarry_ -= due;
  Emit(static_cast<int>(due));
  const float length = cycleLength();
  for (const ParticleBurst& b : emission.bursts) {
    // The minimum avoids a division by zero below and a loop whose time never moves on.
    const float interval = std::max(kMinBurstInterval, b.interval);
    // Jumps to the first repeat not before `from`: with time 0, interval 0.3 and `from` 1.0,
    // ceil(3.33) gives k = 4, at 1.2 s.
    int k = b.time >= from ? 0 : static_cast<int>(std::ceil((from - b.time) / interval));
    for (;; ++k) {
      if (b.cycles > 0 && k >= b.cycles) break;
      const float at = b.time + static_cast<float>(k) * interval;
      // The end is exclusive and the start inclusive, so a burst on the border of two steps fires
      // once, in the later one. A burst at or past the cycle's end does not fire.
      if (at >= to || at >= length) break;
      if (at < from) continue;
      // Each repeat is rolled separately, and a burst with probability 1 draws no random number.
      if (b.probability >= 1.0f || rng_.Value() < b.probability) Emit(b.count);
    }
  }
}

void ParticleSystem::EmitOne() {
  if (static_cast<int>(particles_.size()) >= maxParticles) return;
  Particle p;
  p.lifetime = startLifetime.Pick(rng_);
  if (p.lifetime <= 0.0f) return;  // would die before it is seen
  Vector3 direction;
  SampleShape(p.position, direction);
  p.velocity = direction * startSpeed.Pick(rng_);
  p.startSize = startSize.Pick(rng_);
  p.startColor = startColor;
  // World particles are converted once, here, and then no longer follow the object; local ones
  // stay in its space until WorldPosition converts them for drawing.
  if (simulationSpace == ParticleSystemSimulationSpace::World) {
    p.position = transform().TransformPoint(p.position);
    p.velocity = transform().TransformDirection(p.velocity);
  }
  particles_.push_back(p);
}

void ParticleSystem::SampleShape(Vector3& position, Vector3& direction) {
  // These defaults stand when the shape is disabled; a box keeps the +z direction too.
  position = Vector3(0.0f);
  direction = Vector3(0, 0, 1);
  if (!shape.enabled) return;
  // Uniform direction on the unit sphere: equal slices of z cover equal areas, so z is drawn
  // evenly and r is the ring's radius there, such as 0.8 for z = 0.6.
  auto unit = [&] {
    const float z = rng_.Float(-1.0f, 1.0f);
    const float phi = rng_.Float(0.0f, 2.0f * math::kPi);
    const float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
    return Vector3(r * std::cos(phi), r * std::sin(phi), z);
  };
  const float radius = std::max(0.0f, shape.radius);
  switch (shape.shapeType) {
    case ParticleSystemShapeType::Sphere:
    case ParticleSystemShapeType::Hemisphere: {
      direction = unit();
      if (shape.shapeType == ParticleSystemShapeType::Hemisphere) direction.z = std::abs(direction.z);
      // The cube root fills the volume evenly: a draw of 0.125 gives half the radius, which
      // encloses an eighth of the volume.
      position = direction * radius * std::cbrt(rng_.Value());
      return;
    }
    case ParticleSystemShapeType::Cone: {
      // The square root spreads starts evenly over the disc: a draw of 0.25 gives half the radius,
      // which encloses a quarter of the area.
      const float r = radius * std::sqrt(rng_.Value());
      const float theta = rng_.Float(0.0f, 2.0f * math::kPi);
      position = Vector3(r * std::cos(theta), r * std::sin(theta), 0.0f);
      // Particles lean out in proportion to how far from the axis they start.
      const float spread = radius > 1e-4f ? r / radius : rng_.Value();
      const float tilt = std::clamp(shape.angle, 0.0f, 90.0f) * math::kDeg2Rad * spread;
      direction = Vector3(std::sin(tilt) * std::cos(theta), std::sin(tilt) * std::sin(theta), std::cos(tilt));
      return;
    }
    case ParticleSystemShapeType::Box:
      position = Vector3(rng_.Float(-0.5f, 0.5f) * shape.boxSize.x, rng_.Float(-0.5f, 0.5f) * shape.boxSize.y,
                         rng_.Float(-0.5f, 0.5f) * shape.boxSize.z);
      return;
    case ParticleSystemShapeType::Circle: {
      const float r = radius * std::sqrt(rng_.Value());
      const float theta = rng_.Float(0.0f, 2.0f * math::kPi);
      direction = Vector3(std::cos(theta), std::sin(theta), 0.0f);
      position = direction * r;
      return;
    }
  }
}

// ---------------------------------------------------------------- drawing helpers

Vector3 ParticleSystem::WorldPosition(const Particle& p) const {
  return simulationSpace == ParticleSystemSimulationSpace::World ? p.position : transform().TransformPoint(p.position);
}

// The gradient multiplies the start colour, alpha included: 0.5 at birth times 0.5 from the
// gradient draws at 0.25.
Color ParticleSystem::ColorOf(const Particle& p) const {
  if (!colorOverLifetimeEnabled) return p.startColor;
  const Color k = colorOverLifetime.Evaluate(p.normalizedAge());
  return {p.startColor.r * k.r, p.startColor.g * k.g, p.startColor.b * k.b, p.startColor.a * k.a};
}

float ParticleSystem::SizeOf(const Particle& p) const {
  return sizeOverLifetimeEnabled ? p.startSize * sizeOverLifetime.Evaluate(p.normalizedAge()) : p.startSize;
}

// ---------------------------------------------------------------- lifecycle

void ParticleSystem::Awake() {
  // Going through 32 unsigned bits keeps a negative seed from being sign-extended: -1 becomes
  // 4294967295. Seeding happens here and not in Play, so a replay continues the sequence.
  rng_.Seed(autoRandomSeed ? world().random().NextU64() : static_cast<uint64_t>(static_cast<uint32_t>(randomSeed)));
}

void ParticleSystem::OnEnable() {
  // Must come before PlaySelf, whose Wake does nothing for an effect that is not registered.
  world().GetSystem<RenderSystem>().Add(*this);
  if (playOnAwake) PlaySelf();
}

void ParticleSystem::OnDisable() {
  world().GetSystem<RenderSystem>().Remove(*this);
  StopSelf(ParticleSystemStopBehavior::StopEmittingAndClear);
}

}  // namespace engine
