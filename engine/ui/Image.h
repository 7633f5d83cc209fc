#pragma once
// A UI picture: a sprite tinted by its colour. A filled image shows only fillAmount of itself
// (bars, radial timers).
#include <string>

#include "engine/render/Sprite.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"

namespace engine {

class Image : public Graphic, public ILayoutElement {
 public:
  enum class Type { Simple, Sliced, Tiled, Filled };
  enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };

  Sprite* sprite = nullptr;  // data: "sprites/Wood"
  std::string spriteName;    // a sprite by name, when no sprite asset is set
  Type type = Type::Simple;
  FillMethod fillMethod = FillMethod::Radial360;
  int fillOrigin = 0;
  bool fillClockwise = true;
  bool preserveAspect = false;
  // Size for layout when there is no sprite asset; zero when unknown.
  Vector2 spriteSize{0.0f, 0.0f};
  // The sprite's size (or spriteSize) in canvas units.
  Vector2 nativeSize() const { return sprite ? sprite->size : spriteSize; }
  // Makes the rectangle as big as the picture.
  void SetNativeSize();

  float fillAmount() const { return fillAmount_; }
  // Clamped to [0, 1]; a value that is not a number empties the image.
  void setFillAmount(float v);

  float GetPreferredWidth() const override { return nativeSize().x; }
  float GetPreferredHeight() const override { return nativeSize().y; }
  bool AddLayoutInputs(LayoutKey& key) const override {
    key.Add(nativeSize());
    return true;
  }

 private:
  float fillAmount_ = 1.0f;
};

}  // namespace engine
