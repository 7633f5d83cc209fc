/*
 * Turns a list of Feedback entries into tweens held by the world's tween runner under this
 * player's instance id. PlayFeedbacks walks the list in order, turns Wait entries into a growing
 * offset, and hands the other active entries to Launch. Effects with a duration then pass through
 * Apply on each tween value and Finish at the end, while instant ones act once, on completion.
 * starts_ runs parallel to feedbacks by index and holds the poses that offsets are measured from,
 * so it must be filled before anything launches.
 */
#include "engine/fx/FeedbackPlayer.h"

#include <cmath>

#include "engine/content/ObjectCodecs.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/platform/Random.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/run/TweenRunner.h"
#include "engine/ui/Graphic.h"

namespace engine {

// The numbers must match the declaration order of FeedbackKind, which sets no explicit values;
// inserting a kind in the middle shifts those after it.
REFLECT_ENUM(FeedbackKind, {"Scale", 0}, {"Position", 1}, {"Rotation", 2}, {"PunchScale", 3}, {"Shake", 4},
             {"Flash", 5}, {"Sound", 6}, {"Particles", 7}, {"SetActive", 8}, {"Wait", 9});
namespace {
// Effects that happen at one moment rather than over a duration.
bool IsInstant(FeedbackKind k) {
  // Wait is absent because PlayFeedbacks consumes it before Launch, and TotalDuration counts its
  // full length.
  return k == FeedbackKind::Sound || k == FeedbackKind::Particles || k == FeedbackKind::SetActive;
}
}  // namespace

REFLECT_TYPE(Feedback, void) {
  t.field("kind", &Feedback::kind);
  t.field("label", &Feedback::label);
  t.field("active", &Feedback::active);
  t.field("delay", &Feedback::delay);
  t.field("duration", &Feedback::duration);
  t.field("target", &Feedback::target);
  t.field("curve", &Feedback::curve);
  t.field("curveX", &Feedback::curveX);
  t.field("curveY", &Feedback::curveY);
  t.field("curveZ", &Feedback::curveZ);
  t.field("ease", &Feedback::ease);
  t.field("remapZero", &Feedback::remapZero);
  t.field("remapOne", &Feedback::remapOne);
  t.field("relative", &Feedback::relative);
  t.field("amount", &Feedback::amount);
  t.field("vibrato", &Feedback::vibrato);
  t.field("color", &Feedback::color);
  t.field("colorProperty", &Feedback::colorProperty);
  t.field("audioSource", &Feedback::audioSource);
  t.field("particles", &Feedback::particles);
  t.field("particlesAtPlayPosition", &Feedback::particlesAtPlayPosition);
  t.field("setActive", &Feedback::setActive);
}

REFLECT_TYPE(FeedbackPlayer, Behaviour) {
  t.field("feedbacks", &FeedbackPlayer::feedbacks);
  t.field("initializeOnAwake", &FeedbackPlayer::initializeOnAwake);
  t.field("ignoreTimeScale", &FeedbackPlayer::ignoreTimeScale);
  t.method("Initialization", &FeedbackPlayer::Initialization);
  // The cast picks the overload without arguments, so a play through reflection uses the player's
  // own position.
  t.method("PlayFeedbacks", static_cast<void (FeedbackPlayer::*)()>(&FeedbackPlayer::PlayFeedbacks));
  t.method("StopFeedbacks", &FeedbackPlayer::StopFeedbacks);
}

void FeedbackPlayer::Awake() {
  if (initializeOnAwake) Initialization();
}

void FeedbackPlayer::OnDisable() { StopFeedbacks(); }

SceneObject* FeedbackPlayer::TargetOf(const Feedback& f) const {
  return f.target ? f.target.get() : &sceneObject();
}

void FeedbackPlayer::Initialization() {
  // Old poses are discarded and every entry starts with known = false, which makes Launch capture
  // the pose itself if it is still unset.
  starts_.assign(feedbacks.size(), Pose{});
  for (size_t i = 0; i < feedbacks.size(); ++i) {
    SceneObject* so = TargetOf(feedbacks[i]);
    if (!so) continue;
    const Transform& t = so->transform();
    starts_[i] = {t.localScale(), t.localPosition(), t.localEulerAngles(), true};
  }
  initialised_ = true;
}

float FeedbackPlayer::TotalDuration() const {
  float wait = 0.0f, end = 0.0f;
  for (const Feedback& f : feedbacks) {
    if (!f.active) continue;
    if (f.kind == FeedbackKind::Wait) {
      wait += f.delay + f.duration;
      end = std::max(end, wait);
      continue;
    }
    end = std::max(end, wait + f.delay + (IsInstant(f.kind) ? 0.0f : f.duration));
  }
  return end;
}

void FeedbackPlayer::PlayFeedbacks() { PlayFeedbacks(transform().position()); }

void FeedbackPlayer::PlayFeedbacks(const Vector3& position) {
  if (!sceneObject().activeInHierarchy()) return;
  // Launch and Apply index starts_ with the feedback's index, so a list whose length has changed
  // needs its poses captured again.
  if (!initialised_ || starts_.size() != feedbacks.size()) Initialization();
  // A replay replaces the running effects instead of stacking a second set on the same targets.
  StopFeedbacks();
  float wait = 0.0f;
  for (size_t i = 0; i < feedbacks.size(); ++i) {
    const Feedback& f = feedbacks[i];
    if (!f.active) continue;
    if (f.kind == FeedbackKind::Wait) {
      // Only entries further down the list are pushed back; those already launched keep their
      // start times.
      wait += f.delay + f.duration;
      continue;
    }
    Launch(i, wait + f.delay, position);
  }
}

void FeedbackPlayer::Launch(size_t index, float at, const Vector3& position) {
  Feedback& f = feedbacks[index];
  SceneObject* so = TargetOf(f);
  if (!so) return;
  // Relative effects start from where the target is when the effect begins.
  if (f.relative || !starts_[index].known) {
    // This reads the pose while Launch runs, before the delay `at` has passed.
    const Transform& t = so->transform();
    starts_[index] = {t.localScale(), t.localPosition(), t.localEulerAngles(), true};
  }
  // Callbacks hold a Ref and an index, not a Feedback pointer, because the vector may reallocate.
  // The index is not checked again, so the list must not shrink while effects run.
  Ref<FeedbackPlayer> self(this);
  const bool instant = IsInstant(f.kind);
  // Instant effects get a zero-length tween, so the delay alone sets their moment and Apply falls
  // through to its default case.
  auto tween = world().tweens().Value(instanceId(), 0.0f, 1.0f, instant ? 0.0f : std::max(0.0f, f.duration),
                                      [self, index](float t) {
                                        if (FeedbackPlayer* p = self.get()) p->Apply(index, t);
                                      });
  tween.SetDelay(at).SetRealtime(ignoreTimeScale).SetAlive([self] { return static_cast<bool>(self); });
  if (instant) {
    const Vector3 where = position;
    tween.OnComplete([self, index, where] {
      FeedbackPlayer* p = self.get();
      if (!p) return;
      Feedback& fb = p->feedbacks[index];
      if (fb.kind == FeedbackKind::SetActive) {
        if (SceneObject* s = p->TargetOf(fb)) s->SetActive(fb.setActive);
      } else if (fb.kind == FeedbackKind::Particles) {
        if (ParticleSystem* ps = fb.particles.get()) {
          if (fb.particlesAtPlayPosition) ps->transform().setPosition(where);
          ps->Play();
        }
      } else if (fb.kind == FeedbackKind::Sound) {
        // Audio sources are reached by their reflected Play, so effects need not know the backend.
        if (Component* src = fb.audioSource.get())
          if (const MethodInfo* m = src->type().FindMethod("Play", false)) m->invoke(DataOf(src), Value{});
      }
    });
  } else {
    tween.OnComplete([self, index] {
      if (FeedbackPlayer* p = self.get()) p->Finish(index);
    });
  }
}

// t is already the 0 to 1 fraction of the duration, so curve keys are read on that scale whatever
// the duration.
float FeedbackPlayer::Curve(const Feedback& f, const AnimationCurve& axis, float t) const {
  if (!axis.keys.empty()) return axis.Evaluate(t);
  if (!f.curve.keys.empty()) return f.curve.Evaluate(t);
  return Evaluate(f.ease, t);
}

void FeedbackPlayer::Apply(size_t index, float t) {
  Feedback& f = feedbacks[index];
  SceneObject* so = TargetOf(f);
  if (!so) return;
  Transform& tr = so->transform();
  const Pose& s = starts_[index];
  // Works per axis without clamping, so a curve above 1 overshoots remapOne. With remapZero 1,
  // remapOne 1.5 and a curve value of 0.4, the result is 1 + 0.5 * 0.4 = 1.2.
  auto remap = [&]() {
    const Vector3 c(Curve(f, f.curveX, t), Curve(f, f.curveY, t), Curve(f, f.curveZ, t));
    return f.remapZero + (f.remapOne - f.remapZero) * c;
  };
  switch (f.kind) {
    case FeedbackKind::Scale:
      tr.setLocalScale(remap());
      break;
    case FeedbackKind::Position:
      // Offsets are added to the stored start, not the current position, so they don't build up
      // from call to call.
      tr.setLocalPosition(f.relative ? s.position + remap() : remap());
      break;
    case FeedbackKind::Rotation:
      tr.setLocalEulerAngles(f.relative ? s.euler + remap() : remap());
      break;
    case FeedbackKind::PunchScale: {
      // vibrato counts half waves, at least one, under a linear fade. With vibrato 6 and t = 0.25,
      // sin(1.5 pi) * 0.75 = -0.75, so an amount of 0.2 shrinks the scale by 0.15.
      const float wave = std::sin(t * math::kPi * static_cast<float>(std::max(1, f.vibrato))) * (1.0f - t);
      tr.setLocalScale(s.scale + f.amount * wave);
      break;
    }
    case FeedbackKind::Shake: {
      const float fade = 1.0f - t;
      // Each call draws a fresh offset around the stored position. At t = 0.5 an amount of 0.2
      // reaches at most 0.1 per axis.
      const Vector3 r(Random::Current().Float(-1, 1), Random::Current().Float(-1, 1), Random::Current().Float(-1, 1));
      tr.setLocalPosition(s.position + r * f.amount * fade);
      break;
    }
    case FeedbackKind::Flash: {
      for (auto& c : so->components()) {
        if (auto* g = ComponentAs<Graphic>(c.get())) {
          if (t == 0.0f || !g->sceneObject().alive()) continue;
          // Graphics fade towards white, not a remembered colour; t drives the blend, so the cross
          // fade itself gets zero length.
          g->CrossFadeColor(Color::Lerp(f.color, Color::White(), t), 0.0f, true, true);
        } else if (auto* r = ComponentAs<Renderer>(c.get())) {
          MaterialPropertyBlock block;
          // Reading the block first keeps other property overrides when it is written back.
          r->GetPropertyBlock(block);
          // The end colour comes from the shared material, not the block, which may already hold a
          // half-faded flash colour.
          const Color base = r->sharedMaterial() ? r->sharedMaterial()->GetColor(f.colorProperty) : Color::White();
          block.SetColor(f.colorProperty, Color::Lerp(f.color, base, t));
          r->SetPropertyBlock(block);
        }
      }
      break;
    }
    default:
      break;
  }
}

// Puts punches and shakes back on their exact start values and graphics back to white. Curve
// effects stay where their last value left them.
void FeedbackPlayer::Finish(size_t index) {
  Feedback& f = feedbacks[index];
  SceneObject* so = TargetOf(f);
  if (!so) return;
  const Pose& s = starts_[index];
  if (f.kind == FeedbackKind::PunchScale) so->transform().setLocalScale(s.scale);
  if (f.kind == FeedbackKind::Shake) so->transform().setLocalPosition(s.position);
  if (f.kind == FeedbackKind::Flash)
    for (auto& c : so->components())
      if (auto* g = ComponentAs<Graphic>(c.get())) g->CrossFadeColor(Color::White(), 0.0f, true, true);
}

void FeedbackPlayer::StopFeedbacks() {
  // Tolerates having no current world, since OnDisable also comes through here. It writes no pose
  // itself.
  if (World* w = World::Current()) w->tweens().Kill(instanceId());
}

// A trailing Wait launches no tween, so it adds to TotalDuration without keeping this true.
bool FeedbackPlayer::isPlaying() const { return world().tweens().IsTweening(instanceId()); }

}  // namespace engine
