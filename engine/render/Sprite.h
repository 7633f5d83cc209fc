#pragma once
// A 2D picture for the UI and for flat effects: either a drawn shape in a colour or a PNG under
// the assets folder. assets/sprites/<Name>.json, "type": "Sprite":
//   {"type": "Sprite", "shape": "Circle", "color": "#FFD040", "size": [64, 64]}
//   {"type": "Sprite", "texture": "sprites/Sword.png", "pivot": [0.5, 0]}
#include <string>

#include "engine/math/Math.h"
#include "engine/reflect/Asset.h"

namespace engine {

enum class SpriteShape { Square, Circle, RoundedSquare, Triangle, Diamond, Star };

class Sprite : public Asset {
 public:
  Sprite();

  Color color = Color::White();
  SpriteShape shape = SpriteShape::Square;
  // Relative to the assets folder; empty for a drawn shape. Checked when the sprite loads: it
  // must stay inside the assets folder, end in ".png" and exist.
  std::string texture;
  Vector2 pivot{0.5f, 0.5f};  // 0..1 of the size, from the bottom-left corner
  Vector2 size{100.0f, 100.0f};  // pixels
  float pixelsPerUnit = 100.0f;

  bool hasTexture() const { return !texture.empty(); }
  // Full file path of the texture (set when loaded from data; empty otherwise).
  const std::string& texturePath() const { return texturePath_; }
  void setTexturePath(std::string p) { texturePath_ = std::move(p); }

 private:
  std::string texturePath_;
};

}  // namespace engine
