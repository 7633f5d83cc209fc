#pragma once
// A gate on a dungeon's entrance: an entry closes it behind the hero for a number of real-time
// hours and gives him a countdown inside, after which he is struck. Outside, a text counts down
// to the reopening.
#include <string>

#include "prelude.h"

namespace engine {
class ParticleSystem;
class Text;
}  // namespace engine
class DungeonEntrance;
class EnemyDamageBox;

class TimedEntrance : public Behaviour {
 public:
  static constexpr const char* kKeyPrefix = "LAST_ENTRANCE_TIME_";
  static constexpr float kCloseDelay = 0.5f;
  static constexpr float kCountdownDelay = 2.0f;
  static constexpr float kOpenHeight = -2.7f;

  float timerHours = 2.0f;
  int bonusTimerSeconds = 10;
  Ref<SceneObject> stoneDoor;
  Ref<engine::ParticleSystem> doorParticles;
  Ref<engine::Text> tmp;
  Ref<SceneObject> bonusSign;
  Ref<EnemyDamageBox> damageBox;

  void Start() override;
  // Bound to the entrance's entry event.
  void SetTimeOfLastEntrance();
  // Opens the gate when its hours are over; else shows the time left. True when open.
  bool CheckShouldOpen();
  void Open();
  void Close();

  std::string Key() const;
  bool IsOpen() const { return open_; }

 private:
  Routine WaitAndCheckShouldOpen();
  Routine WaitAndKill(float time);
  void MoveStone(float height);
  void SetTextColor(const Color& c);

  DungeonEntrance* entrance_ = nullptr;
  DateTime lastEntrance_;
  bool open_ = true;
};
