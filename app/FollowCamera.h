#pragma once
// Keeps the main camera on the hero: the object tagged "Player" seen from behind and above at
// a fixed heading (looking along +z), as far away and as steeply as the scene's camera tuning
// values say, with the hero at a chosen place on screen. The tuning is read by name through
// the type registry ("CameraDebug" with czameraDistance, czameraAngle, czameraOffsetX,
// cameraOffsetY, czameraPerspectiveProjection), so the host needs nothing from the game;
// without one the defaults below stand.
#include "engine/math/Math.h"

namespace engine {
class World;
class Camera;
class Transform;
}  // namespace engine

namespace app {

struct FollowCameraTuning {
  bool perspective = true;
  float distance = 23.0f;  // from the hero, along the view line
  float angle = 43.7f;     // degrees the view looks down from level
  float offsetX = 0.5f;    // where the hero shows, as fractions of the view from its lower-left
  float offsetY = 0.5f;    // corner: 0.5, 0.5 is the middle
};

class FollowCamera {
 public:
  // The values of the first live component registered as "CameraDebug", or the defaults.
  static FollowCameraTuning ReadTuning(const engine::World& world);
  // Where the camera goes for a hero at `target`, for a view `fieldOfView` degrees high and
  // `aspect` times as wide.
  static void Place(const FollowCameraTuning& tuning, const engine::Vector3& target, float fieldOfView, float aspect,
                    engine::Vector3& position, engine::Quaternion& rotation);
  // Moves the main camera (or the first live one) to follow the hero; false when there is no
  // camera or no hero, and then nothing moves.
  static bool Apply(engine::World& world);
};

}  // namespace app
