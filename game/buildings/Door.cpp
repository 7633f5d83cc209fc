/*
 * Swings a door about its local Y axis with a tween and switches its own collider along with it,
 * off when opening and on when closing. Start records the authored yaw as the closed angle, and
 * Open and Close both aim at targets derived from it, so Start has to run first. For an
 * open-forever door the save store is the memory: Open writes a key and Start looks for it.
 */
#include "buildings/Door.h"

#include "core/LevelManager.h"
#include "core/SaveManager.h"
#include "engine/content/ObjectCodecs.h"
#include "engine/physics/Collider.h"
#include "engine/reflect/Reflect.h"

void Door::Start() {
  closedYAngle = transform().localEulerAngles().y;
  if (opened) {
    transform().setLocalEulerAngles(Vector3(transform().localEulerAngles().x, closedYAngle + kOpenTurn,
                                            transform().localEulerAngles().z));
    SetOwnCollider(false);
  }
  // Here the store replaces the authored flag. The angle is set from closedYAngle, not added to
  // the current yaw, so a door authored at 30 stands at 120 even if the block above has already
  // turned it.
  if (openForever) {
    SaveManager* store = LevelManager::Store();
    opened = store && store->CheckIfKeyExist(doorName);
    if (opened) {
      transform().setLocalEulerAngles(Vector3(transform().localEulerAngles().x, closedYAngle + kOpenTurn,
                                              transform().localEulerAngles().z));
      SetOwnCollider(false);
    }
  }
}

void Door::SetOwnCollider(bool on) {
  if (auto* col = GetComponent<engine::Collider>()) col->setEnabled(on);
}

void Door::TurnTo(float yAngle, float duration) {
  Ref<Transform> ref(transform());
  world()
      .tweens()
      .Float(
          sceneObject().instanceId(), [ref] { return ref ? ref->localEulerAngles().y : 0.0f; },
          [ref](float v) {
            // The door may be destroyed while the tween still runs.
            if (!ref) return;
            const Vector3 e = ref->localEulerAngles();
            ref->setLocalEulerAngles(Vector3(e.x, v, e.z));
          },
          yAngle, duration)
      .SetEase(Ease::OutQuad);
}

void Door::Open() {
  if (opened && openForever) return;
  TurnTo(closedYAngle + kOpenTurn, 1.0f);
  SetOwnCollider(false);
  // The name is both key and value, since Start tests just for the key's existence.
  if (openForever)
    if (SaveManager* store = LevelManager::Store()) store->SaveString(doorName, doorName);
}

void Door::Close() {
  if (opened && openForever) return;
  TurnTo(closedYAngle, 0.6f);
  if (doorCol) doorCol->setEnabled(true);
  SetOwnCollider(true);
}

Vector3 Door::GetCenterPoint() const { return centerPoint ? centerPoint->position() : transform().position(); }

// Door befriends this struct, which lets the registration below reach private fields.
struct DoorReflection {
  static constexpr auto kOpenForever = &Door::openForever;
  static constexpr auto kDoorName = &Door::doorName;
  static constexpr auto kOpened = &Door::opened;
  static constexpr auto kCenterPoint = &Door::centerPoint;
  static constexpr auto kDoorCol = &Door::doorCol;
};

REFLECT_TYPE(Door, Behaviour) {
  t.field("openForever", DoorReflection::kOpenForever);
  t.field("doorName", DoorReflection::kDoorName);
  t.field("opened", DoorReflection::kOpened);
  t.field("centerPoint", DoorReflection::kCenterPoint);
  t.field("doorCol", DoorReflection::kDoorCol);
  t.method("Open", &Door::Open);
  t.method("Close", &Door::Close);
}
