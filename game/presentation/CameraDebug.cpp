/*
 * Registers the camera values with the console flag and adds no logic. The strings repeat the
 * member names exactly, including the leading cz that cameraOffsetY lacks.
 */
#include "presentation/CameraDebug.h"

#include "engine/reflect/Reflect.h"

REFLECT_TYPE(CameraDebug, engine::Behaviour) {
  t.field("czameraPerspectiveProjection", &CameraDebug::czameraPerspectiveProjection, engine::kConsoleField);
  t.field("czameraDistance", &CameraDebug::czameraDistance, engine::kConsoleField);
  t.field("czameraAngle", &CameraDebug::czameraAngle, engine::kConsoleField);
  t.field("czameraOffsetX", &CameraDebug::czameraOffsetX, engine::kConsoleField);
  t.field("cameraOffsetY", &CameraDebug::cameraOffsetY, engine::kConsoleField);
}
