#include "player/MovementController.h"
#include "engine/content/ObjectCodecs.h"
#include "engine/core/TransformTweens.h"
#include "engine/reflect/Reflect.h"

#include <algorithm>

#include "buildings/Entrance.h"
#include "core/LevelManager.h"
#include "devtools/VelmoUtilities.h"
#include "engine/anim/Animator.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/ParticleSystem.h"
#include "player/AttributeManager.h"
#include "player/MagicManager.h"
#include "player/TouchJoypad.h"
#include "player/TouchJoypadManager.h"
#include "world/NPC.h"

namespace {

using Velmo::TouchJoypadSystem::TouchJoypadManager;

// The values are indexes into biomesSpawnPoints, so their order must match the authored list.
enum Biome { kForest, kDesert, kSwamp, kWinter, kSpring };

// Compared with squared lengths, so it stands for a length of 0.00001; shorter vectors have no
// usable direction to normalize or face.
constexpr float kZeroSquared = 1e-10f;
constexpr float kCinematicPause = 2.0f;
constexpr float kEntranceWalkTime = 0.8f;
constexpr float kDialogueWalkTime = 0.3f;
constexpr float kWalkTurnTime = 0.3f;
constexpr float kArrivalTurnTime = 0.2f;

float SquaredLength(const Vector3& v) { return glm::dot(v, v); }

// The hero upright, facing the heading `yDegrees`.
Quaternion Heading(float yDegrees) { return engine::math::Euler(0.0f, yDegrees, 0.0f); }

// The hero's running speed: his attribute, on the hub's attribute manager (or his own).
float RunSpeed(const Component& hero) {
  const LevelManager* hub = LevelManager::instance;
  const AttributeManager* attributes = hub && hub->attributeManager ? hub->attributeManager.get() : nullptr;
  if (!attributes) attributes = hero.GetComponent<AttributeManager>();
  // With no attribute manager on the hub or the hero, the speed is 0: he turns but does not run.
  return attributes ? attributes->GetCurrentSpeed() : 0.0f;
}

}  // namespace

// ---- lifecycle ----

void MovementController::Awake() {
  engine::Application::targetFrameRate = kTargetFrameRate;
  instance = this;
  myTransform = &transform();
  myRigidbody = GetComponent<engine::RigidBody>();
  // Until the joystick says otherwise the hero keeps facing the way he was placed.
  forwardRotation = transform().rotation();
  startSpawnPos = Vector3(0.0f, 0.0f, -7.0f);
}

void MovementController::Start() {
  // Without a level manager he stays where he was placed, and startSpawnPos keeps the value from
  // Awake.
  if (!LevelManager::instance) return;
  startSpawnPos = LevelManager::instance->SpawnPoint();
  if (engine::RigidBody* body = myRigidbody.get())
    body->setPosition(startSpawnPos);
  else
    transform().setPosition(startSpawnPos);
}

void MovementController::OnEnable() {
  TouchJoypadManager* touch = TouchJoypadManager::Instance();
  TouchJoypad* joypad = touch ? touch->GetJoypad(0) : nullptr;
  if (!joypad) return;
  joypad->joypadEvent.Add(this, &MovementController::Move);
  joypad->joypadReleased.Add(this, &MovementController::Stop);
  // Remembered so that OnDisable unsubscribes from this same joystick without asking the touch
  // manager again.
  joypad_ = joypad;
}

void MovementController::OnDisable() {
  // The touch manager (and its joysticks) may already be gone at shutdown.
  if (TouchJoypad* joypad = joypad_.get()) {
    joypad->joypadEvent.Remove(this, &MovementController::Move);
    joypad->joypadReleased.Remove(this, &MovementController::Stop);
  }
  joypad_.reset();
}

void MovementController::OnDestroy() {
  if (instance == this) instance = nullptr;
}

// ---- joystick ----

void MovementController::Move(TouchJoypad*, Vector2 direction) {
  // A dropped report is not kept, so after control returns he stands until the next one arrives.
  if (!active) return;
  // The stick's up becomes world +z: (0, 1) on the stick gives (0, 0, 1) on the ground.
  const Vector3 world(direction.x, 0.0f, direction.y);
  if (SquaredLength(world) < kZeroSquared) {
    // The zero report of a released joystick: the hero stops but keeps his heading.
    velocity_ = Vector3(0.0f);
  } else {
    forwardRotation = engine::math::LookRotation(world, Vector3(0.0f, 1.0f, 0.0f));
    // Full speed however far the stick is pushed.
    velocity_ = glm::normalize(world) * RunSpeed(*this);
  }
  if (engine::RigidBody* body = myRigidbody.get()) {
    const Vector3 v = body->velocity();
    // The vertical speed is the body's own, so running does not cancel a fall.
    body->setVelocity(Vector3(velocity_.x, v.y, velocity_.z));
  }
}

void MovementController::Stop(TouchJoypad*) {
  velocity_ = Vector3(0.0f);
  StopHorizontally();
}

void MovementController::StopHorizontally() {
  if (engine::RigidBody* body = myRigidbody.get()) body->setVelocity(Vector3(0.0f, body->velocity().y, 0.0f));
}

// ---- every frame ----

void MovementController::Update() {
  if (!active) return;
  Turn();
  // The animator gets the squared speed: running at 5 reports 25. Its thresholds have to be on
  // that scale.
  SetAnimatorVelocity(SquaredLength(velocity_));
  ShowRunning();
  if (targetToGo) PointArrow();
}

void MovementController::Turn() {
  // A share of the remaining turn, so he slows as he nears the heading: a rotationSpeed of 10 and
  // a frame of 0.02 s cover a fifth of it. The clamp stops a long frame from overshooting.
  const float t = std::clamp(Time::deltaTime * rotationSpeed, 0.0f, 1.0f);
  Transform& me = transform();
  me.setRotation(glm::slerp(me.rotation(), forwardRotation, t));
}

void MovementController::ShowRunning() {
  const bool running = SquaredLength(velocity_) > kRunningSquaredSpeed;
  // The blizzard is told on every active frame, not only when running starts or stops. While
  // control is off it hears nothing from here.
  if (MagicManager* magic = MagicManager::Instance()) {
    if (running)
      magic->blizzard.DeactivateBlizzard();
    else
      magic->blizzard.ActivateBlizzard();
  }
  engine::ParticleSystem* dust = runPs.get();
  if (!dust) return;
  // Play and Stop are called only on a change, so running does not restart the dust every frame.
  if (running && !dust->isPlaying()) dust->Play();
  if (!running && dust->isPlaying()) dust->Stop();
}

void MovementController::PointArrow() {
  Transform* arrow = arrowIndicator.get();
  if (!arrow) return;
  const Vector3 from = BodyPosition();
  const Vector3 towards = targetPos - from;
  // On a straight-line map, a distance of 6.75 lies halfway and gives 0.075. The clamp below then
  // lets the arrow grow only between distances of about 5.5 (0.06) and 10.5 (0.12).
  const float s = Velmo::Tools::VelmoUtilities::Map(glm::length(towards), kArrowNearDistance, kArrowFarDistance, 0.0f,
                                                    kArrowFarScale);
  if (SquaredLength(towards) > kZeroSquared) arrow->setForward(towards);
  const Vector3 scale =
      engine::math::Lerp(arrow->localScale(), Vector3(s), std::clamp(Time::deltaTime * kArrowFollowRate, 0.0f, 1.0f));
  // Clamping after the blend means an arrow hidden at scale 0 jumps to the minimum on its first
  // frame, then grows smoothly.
  arrow->setLocalScale(glm::clamp(scale, Vector3(kArrowMinScale), Vector3(kArrowMaxScale)));
}

void MovementController::SetAnimatorVelocity(float value) {
  if (animator) animator->SetFloat("velocity", value);
}

Vector3 MovementController::BodyPosition() const {
  const engine::RigidBody* body = myRigidbody.get();
  return body ? body->position() : transform().position();
}

// ---- control ----

void MovementController::EnableController() {
  active = true;
  if (col) col->setEnabled(true);
  // Switching the flag stops the body, so it is only touched when it changes.
  if (engine::RigidBody* body = myRigidbody.get(); body && body->isKinematic) body->isKinematic = false;
}

// The collider and the kinematic flag stay as they are, so a dynamic body still falls and can be
// pushed, which Knockback relies on.
void MovementController::DisableController() {
  SetAnimatorVelocity(0.0f);
  if (runPs) runPs->Stop();
  active = false;
  // Cleared so that Velocity() reports a standing hero and the old run does not resume with
  // control.
  velocity_ = Vector3(0.0f);
  StopHorizontally();
}

void MovementController::Dead() {
  // A knockback or cinematic pause just before death must not hand the dead hero back.
  CancelInvoke("EnableController");
  DisableController();
  if (col) col->setEnabled(false);
  // A kinematic body ignores gravity and forces, so he does not fall through the ground with his
  // collider off.
  if (engine::RigidBody* body = myRigidbody.get()) body->isKinematic = true;
  if (torch) torch->SetActive(false);
  if (animator) animator->SetBool("torch", false);
}

void MovementController::Cinematic(float _delay) {
  DisableController();
  Invoke("EnableController", _delay);
}

void MovementController::Knockback(Vector3 _dir, bool _projectile) {
  // Stopping first keeps the running speed from adding to the throw or cancelling it.
  DisableController();
  const float k = _projectile ? kProjectileKnockback : kMeleeKnockback;
  // For a direction of (1, 0, 0) a melee hit gives the impulse (4, 2.8, 0) and a projectile (0.8,
  // 0.56, 0); the lift shrinks with the strength.
  if (engine::RigidBody* body = myRigidbody.get())
    body->AddForce(Vector3(k * _dir.x, k * kKnockbackLift, k * _dir.z), engine::ForceMode::Impulse);
  // Until then Move ignores the joystick, which would otherwise overwrite the throw with the
  // running speed.
  Invoke("EnableController", kKnockbackControlDelay);
}

// ---- scripted moves ----

void MovementController::KillMoves() { world().tweens().Kill(sceneObject().instanceId()); }

void MovementController::MovePlayerToDestination(Transform* _target, bool _rotateOnFinish, float _moveTime) {
  // Whoever ends the walk gives control back, not a pause that was running when it began.
  CancelInvoke("EnableController");
  DisableController();
  if (col) col->setEnabled(false);
  if (engine::RigidBody* body = myRigidbody.get()) body->isKinematic = true;
  SetAnimatorVelocity(kScriptedWalkVelocity);
  if (!_target) return;

  KillMoves();
  auto& tweens = world().tweens();
  const uint64_t id = sceneObject().instanceId();
  Ref<MovementController> self(this);
  auto alive = [self] { return static_cast<bool>(self); };
  auto getPosition = [self] { return self ? self->transform().position() : Vector3(0.0f); };
  auto setPosition = [self](Vector3 p) {
    if (self) self->transform().setPosition(p);
  };
  auto getRotation = [self] { return self ? self->transform().rotation() : Quaternion(1, 0, 0, 0); };
  auto setRotation = [self](Quaternion q) {
    if (self) self->transform().setRotation(q);
  };
  const Vector3 destination = _target->position();
  const Quaternion heading = Heading(_target->eulerAngles().y);

  if (!_rotateOnFinish) {
    // Walks on with the run animation; whoever takes over next (the entrance's travel) ends it.
    // When no travel has taken him by the time he arrives, the entrance could not let him
    // through after all, and he gets his control back rather than stand there for good.
    tweens.Vec3(id, getPosition, setPosition, destination, _moveTime).SetAlive(alive).OnComplete([self] {
      if (self) self->HandBackUnlessTravelling();
    });
    tweens.Quat(id, getRotation, setRotation, heading, kWalkTurnTime).SetEase(Ease::InOutQuad).SetAlive(alive);
    return;
  }

  Vector3 flat = destination - transform().position();
  flat.y = 0.0f;
  if (SquaredLength(flat) > kZeroSquared) transform().setForward(flat);
  tweens.Vec3(id, getPosition, setPosition, destination, _moveTime)
      .SetAlive(alive)
      .OnComplete([self, id, getRotation, setRotation, heading, alive] {
        if (!self) return;
        // Arrived: turn to the spot's heading and stand; control comes back with the dialogue's end.
        self->world().tweens().Quat(id, getRotation, setRotation, heading, kArrivalTurnTime).SetEase(Ease::InOutQuad).SetAlive(alive);
        self->SetAnimatorVelocity(0.0f);
      });
}

void MovementController::HandBackUnlessTravelling() {
  const LevelManager* hub = LevelManager::instance;
  if (hub && hub->Travelling()) return;
  // Standing in the doorway, his collider back on would walk him in again at once.
  declined_ = walkingInto_;
  EnableController();
}

// Moves him at once but does not give control back; after a scripted walk EnableController is
// still needed.
void MovementController::TeleportToDestination(Vector3 _pos, bool _dungeon) {
  // A scripted walk still under way would drag the hero back from his new place.
  KillMoves();
  if (engine::RigidBody* body = myRigidbody.get())
    body->setPosition(_pos);
  else
    transform().setPosition(_pos);
  // The object and the animator flag change together, so the arm pose matches what he holds.
  if (torch) torch->SetActive(_dungeon);
  if (animator) animator->SetBool("torch", _dungeon);
}

void MovementController::SetTargetToGo(bool _on, Vector3 _pos) {
  targetToGo = _on;
  targetPos = _pos;
  Transform* arrow = arrowIndicator.get();
  if (!arrow) return;
  SceneObject& arrowObject = arrow->sceneObject();
  // A hide still shrinking the arrow would fight the scale PointArrow sets each frame. Switching
  // on needs no tween, since PointArrow does the growing.
  world().tweens().Kill(arrowObject.instanceId());
  if (_on) return;
  engine::TweenLocalScale(arrowObject, Vector3(0.0f), kArrowHideTime).SetEase(Ease::InOutQuad);
}

// ---- trigger volumes ----

void MovementController::OnTriggerEnter(engine::Collider& other) {
  if (other.CompareTag("Entrance")) {
    Log::Info("ENTRO A UNA ENTRANCE");
    Entrance* entrance = other.GetComponentInParent<Entrance>();
    if (!entrance || !entrance->GetEntranceUnlocked() || entrance == declined_.get()) return;
    // The hand's hit volume rides on his body and reports here too; a swing into the doorway
    // is not the hero arriving, and walking him then would switch off the very collider the
    // entrance waits for.
    if (col && !col->bounds().Intersects(other.bounds())) return;
    Log::Info("HACER LA ANIMACION");
    walkingInto_ = Ref<Entrance>(entrance);
    MovePlayerToDestination(entrance->GetEntrancePoint(), false, kEntranceWalkTime);
  } else if (other.CompareTag("Cinematic")) {
    Cinematic(kCinematicPause);
  } else if (other.CompareTag("Door")) {
    SetTargetToGo(false, Vector3(0.0f));
    other.setEnabled(false);
  } else if (other.CompareTag("NPC")) {
    if (NPC* npc = other.GetComponentInParent<NPC>()) MovePlayerToDestination(npc->GetDialogueSpot(), true, kDialogueWalkTime);
  }
}

void MovementController::OnTriggerExit(engine::Collider& other) {
  if (declined_ && other.CompareTag("Entrance") && other.GetComponentInParent<Entrance>() == declined_.get())
    declined_ = Ref<Entrance>();
}

// ---- developer warps ----

void MovementController::Warp(int biome) {
  if (biome >= static_cast<int>(biomesSpawnPoints.size())) {
    Log::Warning("MovementController: no warp point " + std::to_string(biome) + " (the hero has " +
                 std::to_string(biomesSpawnPoints.size()) + ")");
    return;
  }
  // A land not yet discovered lies far under the sea: warping onto its place would drop the
  // hero into the water and leave him down there.
  const Vector3 point = biomesSpawnPoints[static_cast<size_t>(biome)];
  if (!engine::Physics::Raycast(point + Vector3(0.0f, 1.0f, 0.0f), Vector3(0.0f, -1.0f, 0.0f), 3.0f,
                                engine::Physics::kDefaultQueryLayers, nullptr, false)) {
    Log::Warning("MovementController: no ground at warp point " + std::to_string(biome) +
                 "; its land is not discovered yet (DiscoverAllLands raises every land)");
    return;
  }
  TeleportToDestination(point, false);
}

void MovementController::WarpToForest() { Warp(kForest); }
void MovementController::WarpToDesert() { Warp(kDesert); }
void MovementController::WarpToSwamp() { Warp(kSwamp); }
void MovementController::WarpToWinter() { Warp(kWinter); }
void MovementController::WarpToSpring() { Warp(kSpring); }

ENGINE_STATIC_RESET(MovementController) { MovementController::instance = nullptr; }

REFLECT_TYPE(MovementController, Behaviour) {
  using M = MovementController;
  t.field("rotationSpeed", &M::rotationSpeed);
  t.field("animator", &M::animator);
  t.field("runPs", &M::runPs);
  t.field("col", &M::col);
  t.field("arrowIndicator", &M::arrowIndicator);
  t.field("torch", &M::torch);
  t.field("biomesSpawnPoints", &M::biomesSpawnPoints);
  t.field("targetPos", &M::targetPos);
  t.field("startSpawnPos", &M::startSpawnPos);
  t.field("active", &M::active);
  t.field("targetToGo", &M::targetToGo);
  // Invoke and CancelInvoke pass this same string, so a rename has to change them together.
  t.method("EnableController", &M::EnableController);
  t.method("DisableController", &M::DisableController);
  t.method("Dead", &M::Dead);
  t.method("Cinematic", &M::Cinematic);
  t.method("WarpToForest", &M::WarpToForest, engine::kConsoleFunction);
  t.method("WarpToDesert", &M::WarpToDesert, engine::kConsoleFunction);
  t.method("WarpToSwamp", &M::WarpToSwamp, engine::kConsoleFunction);
  t.method("WarpToWinter", &M::WarpToWinter, engine::kConsoleFunction);
  t.method("WarpToSpring", &M::WarpToSpring, engine::kConsoleFunction);
  t.staticField("instance", &M::instance);
}
