/*
 * Shuts a dungeon gate for timerHours of clock time, using an entry time kept in the save store.
 * Start restores that time and either opens the gate or closes it and begins a check once a
 * second. An entry goes through SetTimeOfLastEntrance, which stores the new time, starts the same
 * check, closes the gate shortly after and runs the countdown that ends in a hit. Open and Close
 * set the lock, text, sign and stone together, so the gate's state should change only through
 * them.
 */
#include "buildings/TimedEntrance.h"

#include "buildings/Entrance.h"
#include "core/LevelManager.h"
#include "core/SaveManager.h"
#include "engine/content/ObjectCodecs.h"
#include "engine/core/TransformTweens.h"
#include "enemies/EnemyDamageBox.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Text.h"
#include "player/LifeManager.h"
#include "presentation/CenteredAnnouncement.h"

namespace {
constexpr Color kRed{1.0f, 0.0f, 0.0f, 1.0f};
}  // namespace

// The entrance's ID keeps the entries of different gates apart. Start has to find entrance_ before
// the first call, or the key is the bare prefix.
std::string TimedEntrance::Key() const { return kKeyPrefix + (entrance_ ? entrance_->ID() : std::string()); }

void TimedEntrance::Start() {
  entrance_ = GetComponent<DungeonEntrance>();
  SaveManager* store = LevelManager::Store();
  std::optional<DateTime> saved;
  if (store && store->CheckIfKeyExist(Key())) {
    saved = DateTime::Parse(store->LoadString(Key()));
    // A damaged entry must not keep the gate shut for ever: it opens, and the text is kept.
    if (!saved) Log::Warning("TimedEntrance: unreadable entry time under '" + Key() + "', the gate opens");
  }
  if (saved) {
    lastEntrance_ = *saved;
    // CheckShouldOpen has already opened the gate when it returns true, so only the waiting case
    // needs work here.
    if (!CheckShouldOpen()) {
      Close();
      StartRoutine(WaitAndCheckShouldOpen());
    }
  } else {
    Open();
  }
  // The sign bobs without end between its authored height and 0.4 above it. Only y is written; x
  // and z are read afresh on each step.
  if (bonusSign) {
    Transform& sign = bonusSign->transform();
    const float y = sign.localPosition().y;
    Ref<Transform> ref(sign);
    world()
        .tweens()
        .Float(
            bonusSign->instanceId(), [ref] { return ref ? ref->localPosition().y : 0.0f; },
            [ref](float v) {
              if (ref) ref->setLocalPosition(Vector3(ref->localPosition().x, v, ref->localPosition().z));
            },
            y + 0.4f, 1.5f)
        .SetLoops(-1, engine::LoopType::Yoyo)
        .SetEase(Ease::InOutSine);
  }
}

bool TimedEntrance::CheckShouldOpen() {
  // The due time comes from the stored entry, so hours spent outside the game count too. With
  // timerHours 2, an entry at 10:00:00 is due at 12:00:00, and at 11:30:00 the text reads
  // 00:30:00.
  const DateTime due = lastEntrance_.AddSecondsExact(static_cast<double>(timerHours) * 3600.0);
  const DateTime now = engine::Clock::Current().Now();
  if (now >= due) {
    Open();
    return true;
  }
  std::string left = (due - now + engine::TimeSpan(1)).ToString();
  left = left.substr(0, left.find('.'));  // whole seconds; with a day or more, only the days
  if (tmp) tmp->text = left;
  return false;
}

Routine TimedEntrance::WaitAndCheckShouldOpen() {
  while (true) {
    co_await Wait(1.0f);
    if (CheckShouldOpen()) co_return;
  }
}

// The first check comes after 1 s, later than the 0.5 s close delay, so even a very short timer
// cannot reopen the gate before this Close has run.
void TimedEntrance::SetTimeOfLastEntrance() {
  lastEntrance_ = engine::Clock::Current().Now();
  if (SaveManager* store = LevelManager::Store()) store->SaveString(Key(), lastEntrance_.ToString());
  StartRoutine(WaitAndCheckShouldOpen());
  Invoke("Close", kCloseDelay);
  StartRoutine(WaitAndKill(kCountdownDelay));
}

// Zero is announced as well, so 10 bonus seconds give eleven announcements, white from 10 to 6 and
// red from 5 to 0. The hit lands about 11 s after the countdown begins, or 13 s after the entry.
Routine TimedEntrance::WaitAndKill(float time) {
  co_await Wait(time);
  for (int i = bonusTimerSeconds; i >= 0; --i) {
    if (CenteredAnnouncement* a = CenteredAnnouncement::Instance())
      a->Announce(std::to_string(i), 1.0f, i > 5 ? Color::White() : kRed);
    co_await Wait(1.0f);
  }
  if (LifeManager* life = LifeManager::Instance()) life->ReceiveHit(damageBox.get(), false, true, true, false);
}

// The height is a local y, not an offset: 0 is shut and kOpenHeight is open. Calling it again with
// the same height therefore moves the stone no further.
void TimedEntrance::MoveStone(float height) {
  if (!stoneDoor) return;
  Ref<Transform> ref(stoneDoor->transform());
  world()
      .tweens()
      .Float(
          stoneDoor->instanceId(), [ref] { return ref ? ref->localPosition().y : 0.0f; },
          [ref](float v) {
            if (ref) ref->setLocalPosition(Vector3(ref->localPosition().x, v, ref->localPosition().z));
          },
          height, 1.0f)
      .SetEase(Ease::InOutQuad);
}

void TimedEntrance::SetTextColor(const Color& c) {
  if (tmp) tmp->color = c;
}

void TimedEntrance::Close() {
  open_ = false;
  if (entrance_) entrance_->LockEntrance();
  // The blink must end before the text turns white below, or it would go on hiding the remaining
  // time.
  if (tmp) world().tweens().Kill(tmp->sceneObject().instanceId());
  if (bonusSign) {
    // The callback holds a Ref and tests it, since the sign may be gone by the time it runs.
    Ref<SceneObject> sign(*bonusSign);
    engine::TweenLocalScale(*bonusSign, Vector3(0.0f), 0.0f).SetEase(Ease::InBack).OnComplete([sign] {
      if (sign) sign->SetActive(false);
    });
  }
  MoveStone(0.0f);
  SetTextColor(Color::White());
  if (doorParticles) doorParticles->Play();
}

void TimedEntrance::Open() {
  open_ = true;
  if (entrance_) entrance_->UnlockEntrance();
  if (tmp) {
    tmp->text = "00:00:00";
    // Ends any earlier blink on the text, so a repeated Open does not stack a second one.
    world().tweens().Kill(tmp->sceneObject().instanceId());
  }
  if (bonusSign) {
    // Close left the sign inactive at scale 0, so it is switched on before it grows back.
    bonusSign->SetActive(true);
    engine::TweenLocalScale(*bonusSign, Vector3(1.0f), 0.3f).SetEase(Ease::OutBack);
  }
  if (tmp) {
    // The "00:00:00" blinks.
    Ref<TimedEntrance> self(this);
    world()
        .tweens()
        .Value(tmp->sceneObject().instanceId(), 0.0f, 1.0f, 0.5f,
               [self](float v) {
                 if (!self) return;
                 // The colour changes only near the two ends of the 0 to 1 run, which makes the
                 // text switch on and off instead of fading.
                 if (v < 0.001f) self->SetTextColor(Color(0, 0, 0, 0));
                 if (v > 0.999f) self->SetTextColor(Color::White());
               })
        .SetLoops(-1, engine::LoopType::Yoyo);
  }
  MoveStone(kOpenHeight);
  if (doorParticles) doorParticles->Play();
}

REFLECT_TYPE(TimedEntrance, Behaviour) {
  t.field("timerHours", &TimedEntrance::timerHours);
  t.field("bonusTimerSeconds", &TimedEntrance::bonusTimerSeconds);
  t.field("stoneDoor", &TimedEntrance::stoneDoor);
  t.field("doorParticles", &TimedEntrance::doorParticles);
  t.field("tmp", &TimedEntrance::tmp);
  t.field("bonusSign", &TimedEntrance::bonusSign);
  t.field("damageBox", &TimedEntrance::damageBox);
  t.method("SetTimeOfLastEntrance", &TimedEntrance::SetTimeOfLastEntrance);
  t.method("Open", &TimedEntrance::Open);
  // SetTimeOfLastEntrance invokes Close by this name, so the two strings must stay the same.
  t.method("Close", &TimedEntrance::Close);
}
