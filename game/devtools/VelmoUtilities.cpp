#include "devtools/VelmoUtilities.h"

#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"

namespace Velmo::Tools {

float VelmoUtilities::Map(float x, float in_min, float in_max, float out_min, float out_max) {
  return (x - in_min) * (out_max - out_min) / (in_max - in_min) + out_min;
}

Vector2 VelmoUtilities::WorldToCanvasPosition(Vector3 worldPosition, const engine::Camera* camera,
                                              Transform* parent) {
  if (!camera || !parent) return Vector2(0.0f, 0.0f);
  // An interface rectangle may be waiting to follow the screen or its anchors; bring it up to date
  // so the conversion uses where it really is now.
  if (auto* rect = dynamic_cast<engine::RectTransform*>(parent)) rect->Refresh();
  const Vector3 screen = camera->WorldToScreenPoint(worldPosition);
  const Vector3 local = parent->InverseTransformPoint(Vector3(screen.x, screen.y, 0.0f));
  return Vector2(local.x, local.y);
}

}  // namespace Velmo::Tools
