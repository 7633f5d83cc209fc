/*
 * Answers questions about nested canvases by walking up the parents: which canvas is the root,
 * which one sorts, whether the whole chain is enabled. From the root it derives the scale factor,
 * and DriveRoot uses that to lay a screen-space root over the screen. Canvases join the UI system
 * when enabled and leave it when disabled.
 */
#include "engine/ui/Canvas.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/platform/Log.h"
#include "engine/reflect/Reflect.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/render/Screen.h"
#include "engine/ui/UiSystem.h"

namespace engine {

REFLECT_ENUM(Canvas::RenderMode, {"ScreenSpaceOverlay", 0}, {"ScreenSpaceCamera", 1}, {"WorldSpace", 2});

REFLECT_TYPE(Canvas, Behaviour) {
  t.field("renderMode", &Canvas::renderMode);
  t.field("sortingOrder", &Canvas::sortingOrder);
  t.field("overrideSorting", &Canvas::overrideSorting);
}

namespace {
// Starts at the parent, because Of also looks at the object itself and would return this same
// canvas for ever.
Canvas* CanvasAbove(const Canvas& c) {
  Transform* p = c.transform().parent();
  return p ? Canvas::Of(p->sceneObject()) : nullptr;
}
}  // namespace

Canvas* Canvas::Of(const SceneObject& so) { return so.GetComponentInParent<Canvas>(); }

bool Canvas::isRootCanvas() const {
  const uint64_t parents = Transform::parentChangeCount(), members = world().membershipVersion();
  if (!rootCached_ || parents != rootParents_ || members != rootMembers_) {
    root_ = CanvasAbove(*this) == nullptr;
    rootParents_ = parents;
    rootMembers_ = members;
    rootCached_ = true;
  }
  return root_;
}

Canvas& Canvas::rootCanvas() {
  Canvas* c = this;
  while (Canvas* up = CanvasAbove(*c)) c = up;
  return *c;
}

Canvas& Canvas::sortingCanvas() {
  Canvas* c = this;
  // Stops at the nearest canvas that overrides sorting, or at the root when none does.
  while (!c->overrideSorting) {
    Canvas* up = CanvasAbove(*c);
    if (!up) break;
    c = up;
  }
  return *c;
}

bool Canvas::isShown() const {
  for (const Canvas* c = this; c; c = CanvasAbove(*c))
    if (!c->enabled()) return false;
  return true;
}

float Canvas::scaleFactor() {
  Canvas& root = rootCanvas();
  if (root.renderMode == RenderMode::WorldSpace) return 1.0f;
  const auto* scaler = root.GetComponent<CanvasScaler>();
  if (!scaler || !scaler->enabled()) return 1.0f;
  return scaler->ComputeScaleFactor(Vector2(static_cast<float>(Screen::width), static_cast<float>(Screen::height)));
}

void Canvas::DriveRoot() {
  RectTransform* rt = rectTransform();
  if (!rt || renderMode == RenderMode::WorldSpace || rt->parentRect() || !isRootCanvas()) return;
  const float s = scaleFactor();
  const Vector2 screen(static_cast<float>(Screen::width), static_cast<float>(Screen::height));
  // On a 1600 by 1200 screen with a factor of 2 this passes the centre (800, 600), a size of 800
  // by 600 units and the scale 2. The division relies on the scale factor never being zero, which
  // ComputeScaleFactor ensures.
  rt->DriveAsScreen(screen * 0.5f, screen / s, s);
}

void Canvas::Awake() {
  if (!rectTransform()) Log::Warning("Canvas on '" + sceneObject().name() + "' needs a rect; it shows nothing");
}

void Canvas::OnEnable() {
  world().GetSystem<UiSystem>().Add(*this);
  DriveRoot();
}

void Canvas::OnDisable() {
  // Looks the system up without creating it, so there may be none to leave.
  if (auto* ui = world().FindSystem<UiSystem>()) ui->Remove(*this);
}

}  // namespace engine
