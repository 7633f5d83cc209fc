#pragma once
// Paints the World's canvases into a Dear ImGui draw list: world-space canvases first, placed
// through the camera and depth-tested against the world (unless their material's `_ZTest` is
// 8, Always), then the screen-space ones back to front over everything. Images are their
// sprite's shape (or PNG) in the image's colour, cut down to their fill; texts are laid out
// with the window's fonts, one draw per styled run, light screen texts over a soft drop
// shadow. Canvas-group alpha, masks (clipping) and stencil cut-outs (drawing everywhere but the
// mask) are honoured.
#include "app/Gl.h"

#include <array>
#include <deque>
#include <string>
#include <unordered_map>

#include "app/ImGuiGlRenderer.h"
#include "app/TextLayout.h"
#include "engine/math/Math.h"
#include "engine/object/Ref.h"

struct ImDrawList;
struct ImFont;

namespace engine {
class World;
class Camera;
class Graphic;
class Image;
class Text;
class Sprite;
}  // namespace engine

namespace app {

class UiPainter {
 public:
  UiPainter();
  ~UiPainter();
  UiPainter(const UiPainter&) = delete;
  UiPainter& operator=(const UiPainter&) = delete;

  // Adds the text faces to ImGui's font atlas (before the atlas texture is made). Falls back to
  // ImGui's built-in font when the system fonts are missing.
  void LoadFonts();
  // Text layout (ContentSizeFitter, layout groups) then measures with these fonts.
  void InstallMeasurer();
  const TextMetrics& metrics() const { return metrics_; }

  // `pixels` is the screen in pixels; `toDrawList` converts pixels to draw-list units.
  void Paint(engine::World& world, ImDrawList& list, const engine::Vector2& pixels, float toDrawList);

  // Frees the sprite textures (while the GL context is current).
  void ReleaseTextures();

 private:
  // The four corners of a graphic on screen in draw-list units: lower-left, upper-left,
  // upper-right, lower-right of its rectangle.
  using Quad = std::array<engine::Vector2, 4>;

  void PaintGraphic(engine::Graphic& g, ImDrawList& list, const Quad& quad, bool screenSpace);
  void PaintImage(engine::Image& image, ImDrawList& list, const Quad& quad, bool screenSpace);
  void PaintText(engine::Text& text, ImDrawList& list, const Quad& quad, bool screenSpace);
  const engine::Sprite* SpriteFor(engine::World& world, const std::string& name);
  GLuint TextureFor(const engine::Sprite& sprite);
  ImFont* Face(bool bold, bool italic) const;

  std::array<ImFont*, 4> faces_{};
  TextMetrics metrics_;
  engine::World* world_ = nullptr;
  engine::Vector2 pixels_{0.0f};
  float toDrawList_ = 1.0f;
  struct SpriteSlot {
    engine::Ref<engine::Sprite> sprite;
    bool missing = false;
  };
  std::unordered_map<std::string, SpriteSlot> sprites_;
  const engine::World* spritesFrom_ = nullptr;
  std::unordered_map<std::string, GLuint> textures_;  // by file path; 0 when it failed to load
  // This frame's world graphics' depths; the draw list points at them until it is drawn.
  std::deque<ImGuiGlRenderer::DepthPlane> depthPlanes_;
};

}  // namespace app
