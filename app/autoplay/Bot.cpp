/*
 * Turns what the goals want into movement axes on the input system, and keeps the progress clock
 * that tells them when the hero is stuck. Axes stay as set until a new heading or StopHero.
 * HeroPosition reads the hero that Hero has found and gives the origin until then, so Hero has to
 * run first.
 */
#include "app/autoplay/Bot.h"

#include <cmath>
#include <cstdio>

#include "app/autoplay/Navigator.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/input/InputSystem.h"
#include "engine/run/Time.h"
#include "player/InteractionManager.h"
#include "player/LifeManager.h"
#include "player/MovementController.h"

using engine::Time;
using engine::Vector2;
using engine::Vector3;

namespace app {

namespace {
// Below this change of direction the axes are left as they are.
constexpr float kSteerTolerance = 0.02f;
}  // namespace

Bot::Bot(engine::World& world, Printer print)
    : world_(world), print_(std::move(print)), navigator_(std::make_unique<Navigator>()), inventory_(*this) {}

Bot::~Bot() = default;

void Bot::Print(const std::string& line) const {
  if (!print_) return;
  char stamp[32];
  std::snprintf(stamp, sizeof stamp, "[%6.1fs] ", static_cast<double>(Time::time));
  print_(stamp + line);
}

MovementController* Bot::Hero() {
  if (!hero_) hero_ = world_.FindFirst<MovementController>();
  return hero_.get();
}

InteractionManager* Bot::Probe() {
  MovementController* hero = Hero();
  return hero ? hero->GetComponent<InteractionManager>() : nullptr;
}

LifeManager* Bot::Health() const { return LifeManager::instance; }

Vector3 Bot::HeroPosition() const {
  const MovementController* hero = hero_.get();
  return hero ? hero->transform().position() : Vector3(0.0f);
}

float Bot::Flat(const Vector3& a, const Vector3& b) {
  const float dx = a.x - b.x, dz = a.z - b.z;
  return std::sqrt(dx * dx + dz * dz);
}

void Bot::Steer(const Vector3& target) {
  const Vector3 at = HeroPosition();
  Vector2 dir(target.x - at.x, target.z - at.z);
  const float len = std::sqrt(dir.x * dir.x + dir.y * dir.y);
  // Too close to have a direction: dividing by this length could give NaN, so the last axes stay.
  if (len < 1e-3f) return;
  dir /= len;
  // Compared with the last heading sent, not the last one asked for, so a slow turn still adds up:
  // from (1, 0), (0.9998, 0.0175) is skipped, but (0.9996, 0.0279) is sent.
  if (moving_ && std::fabs(dir.x - axes_.x) < kSteerTolerance && std::fabs(dir.y - axes_.y) < kSteerTolerance) return;
  axes_ = dir;
  moving_ = true;
  auto& input = world_.GetSystem<engine::InputSystem>();
  input.SetAxisRaw("Horizontal", dir.x);
  input.SetAxisRaw("Vertical", dir.y);
}

void Bot::StopHero() {
  // Zeros are written once after a Steer; further calls leave the axes to other input.
  if (!moving_) return;
  moving_ = false;
  axes_ = Vector2(0.0f);
  auto& input = world_.GetSystem<engine::InputSystem>();
  input.SetAxisRaw("Horizontal", 0.0f);
  input.SetAxisRaw("Vertical", 0.0f);
}

void Bot::Strike(const engine::Transform& target) {
  const InteractionManager* probe = Probe();
  const engine::Collider* seen = probe ? probe->previousColl.get() : nullptr;
  // The probe's last collider may be a child of the target, so the whole hierarchy counts as being
  // in front of it.
  if (seen && seen->transform().IsChildOf(target))
    StopHero();
  else
    Steer(target.position());
}

void Bot::Route(const Vector3& target) { navigator_->Route(*this, target); }

void Bot::WalkTo(const Vector3& target) {
  Route(target);
  Approached(navigator_->WayLeft(*this, target));
}

void Bot::SetNavigator(std::unique_ptr<Navigator> navigator) {
  // A null is ignored because Route and WalkTo use the navigator unchecked.
  if (navigator) navigator_ = std::move(navigator);
}

void Bot::RestartProgress() {
  lastProgress_ = Time::time;
  bestDistance_ = std::numeric_limits<float>::max();
}

void Bot::Progressed() { lastProgress_ = Time::time; }

void Bot::Approached(float distance) {
  // Only beating the best distance by more than kWalkProgress counts, so pacing to and fro does
  // not renew the clock, while small gains add up against the unchanged best.
  if (distance >= bestDistance_ - kWalkProgress) return;
  bestDistance_ = distance;
  Progressed();
}

float Bot::SinceProgress() const { return Time::time - lastProgress_; }

bool Bot::Shunned(const void* target) const {
  auto it = shunned_.find(target);
  return it != shunned_.end() && Time::time < it->second;
}

// The address is only a key, and shunning again restarts the full time.
void Bot::Shun(const void* target) { shunned_[target] = Time::time + kShunSeconds; }

}  // namespace app
