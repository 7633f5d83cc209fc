#pragma once
// A hinged door that challenges and scene events open and close. An open-forever door, once
// opened, is saved and stands open at every later start.
#include <string>

#include "prelude.h"

namespace engine {
class Collider;
}  // namespace engine

class Door : public Behaviour {
 public:
  static constexpr float kOpenTurn = 90.0f;

  void Start() override;
  void Open();
  void Close();
  Vector3 GetCenterPoint() const;
  bool IsOpened() const { return opened; }

 private:
  void TurnTo(float yAngle, float duration);
  void SetOwnCollider(bool on);

  bool openForever = false;
  std::string doorName;
  bool opened = false;
  Ref<Transform> centerPoint;
  Ref<engine::Collider> doorCol;
  float closedYAngle = 0.0f;

  friend struct DoorReflection;
};
