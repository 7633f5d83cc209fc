#pragma once
// An authored sequence of small effects on scene objects — scale, move and rotate along curves,
// punches, shakes, colour flashes, sounds, particles, switching objects on or off — that game
// code initialises, plays (optionally at a position) and stops. Built on the tween runner:
// every running effect is a tween owned by the player, so Stop() is one kill.
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/math/Math.h"
#include "engine/run/AnimationCurve.h"
#include "engine/run/Ease.h"

namespace engine {

class ParticleSystem;

enum class FeedbackKind {
  Scale,      // local scale along the curves, remapped from remapZero to remapOne
  Position,   // local position, the same way (added to the start position when relative)
  Rotation,   // local Euler angles, the same way (added to the start rotation when relative)
  PunchScale, // a springy overshoot of `amount` around the current scale
  Shake,      // random position offsets of up to `amount`, fading out
  Flash,      // a colour that fades back to the original (renderers and UI graphics)
  Sound,      // plays the target's audio source
  Particles,  // plays a particle system (moved to the play position when asked)
  SetActive,  // switches the target object on or off
  Wait,       // later effects start this much later
};

struct Feedback {
  FeedbackKind kind = FeedbackKind::Scale;
  std::string label;
  bool active = true;
  float delay = 0.0f;
  float duration = 0.2f;
  Ref<SceneObject> target;  // empty: the player's own object
  // Curve effects: value(t) = remapZero + (remapOne - remapZero) * curve(t / duration).
  AnimationCurve curve;     // used for every axis without its own curve; empty: the ease
  AnimationCurve curveX, curveY, curveZ;
  Ease ease = Ease::Linear;
  Vector3 remapZero{0, 0, 0};
  Vector3 remapOne{1, 1, 1};
  bool relative = false;    // position and rotation: add to the value at play time
  // Punches and shakes.
  Vector3 amount{0.2f, 0.2f, 0.2f};
  int vibrato = 6;
  // Flash.
  Color color = Color::White();
  std::string colorProperty = "_Color";
  // Sound and particles.
  Ref<Component> audioSource;
  Ref<ParticleSystem> particles;
  bool particlesAtPlayPosition = true;
  // SetActive.
  bool setActive = true;
};

class FeedbackPlayer : public Behaviour {
 public:
  std::vector<Feedback> feedbacks;
  bool initializeOnAwake = true;
  bool ignoreTimeScale = false;

  // Remembers the starting pose of every target; a later play starts from it.
  void Initialization();
  void PlayFeedbacks();
  void PlayFeedbacks(const Vector3& position);
  void StopFeedbacks();
  bool isPlaying() const;
  // Seconds from play to the end of the last effect.
  float TotalDuration() const;

  void Awake() override;
  void OnDisable() override;

 private:
  struct Pose {
    Vector3 scale{1, 1, 1}, position{0, 0, 0}, euler{0, 0, 0};
    bool known = false;
  };
  SceneObject* TargetOf(const Feedback& f) const;
  void Launch(size_t index, float at, const Vector3& position);
  void Apply(size_t index, float t);
  void Finish(size_t index);
  float Curve(const Feedback& f, const AnimationCurve& axis, float t) const;

  std::vector<Pose> starts_;
  bool initialised_ = false;
};

}  // namespace engine
