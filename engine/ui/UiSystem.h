#pragma once
// Keeps the UI in shape each frame: at the start screen-space canvases follow the screen size;
// after LateUpdate every layout whose inputs changed is rebuilt (a text, a size, a setting, the
// list of active children) and every active rectangle's localPosition settled, so the painter
// and code reading transforms see the frame's final positions. Hidden parts cost nothing. Also
// the register of live canvases and graphics the event system and the painter walk.
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/object/Ref.h"
#include "engine/core/WorldSystem.h"
#include "engine/ui/Layout.h"

namespace engine {

class World;
class Component;
class Canvas;
class Graphic;
class RectTransform;

class UiSystem : public WorldSystem {
 public:
  // Before the event system, which hit-tests against the canvases fitted to the screen here.
  static constexpr int kOrder = 90;

  explicit UiSystem(World& world) : world_(world) {}
  int order() const override { return kOrder; }
  void BeginFrame() override;
  void LateFrame() override;
  void OnWorldTeardown() override;

  // What LateFrame does: rebuild the layouts that changed, then settle every active rectangle.
  void RebuildLayouts();
  // Layout roots rebuilt so far, for tests and the developer overlay.
  uint64_t layoutRebuildCount() const { return rebuilds_; }
  void MarkForRebuild(RectTransform& rect);

  // Live canvases and graphics in the order they were enabled.
  const std::vector<Canvas*>& canvases() const { return canvases_; }
  const std::vector<Graphic*>& graphics() const { return graphics_; }
  // The graphics screen-space canvases show, back to front.
  std::vector<Graphic*> ScreenDrawOrder();

  void Add(Canvas& c);
  void Remove(Canvas& c);
  void Add(Graphic& g);
  void Remove(Graphic& g);
  void AddLayout(Component& controller);
  void RemoveLayout(Component& controller);

 private:
  World& world_;
  std::vector<Canvas*> canvases_;
  std::vector<Graphic*> graphics_;
  std::vector<Component*> layouts_;
  std::vector<Ref<RectTransform>> marked_;
  // Per layout root (by instance id): the inputs its last rebuild left, and the last pass that
  // saw the root. The scratch key is kept so gathering a frame's inputs allocates nothing.
  struct BuiltInputs {
    LayoutKey key;
    uint64_t pass = 0;
  };
  std::unordered_map<uint64_t, BuiltInputs> built_;
  LayoutKey scratch_;
  uint64_t pass_ = 0;
  uint64_t rebuilds_ = 0;
};

}  // namespace engine
