#include "engine/ui/Image.h"

#include <cmath>

#include "engine/content/ObjectCodecs.h"
#include "engine/reflect/Reflect.h"

namespace engine {

REFLECT_ENUM(Image::Type, {"Simple", 0}, {"Sliced", 1}, {"Tiled", 2}, {"Filled", 3});
REFLECT_ENUM(Image::FillMethod, {"Horizontal", 0}, {"Vertical", 1}, {"Radial90", 2}, {"Radial180", 3},
             {"Radial360", 4});

REFLECT_TYPE(Image, Graphic) {
  t.field("sprite", &Image::sprite);
  t.field("spriteName", &Image::spriteName);
  // "type" names the component in scene data, so the image type goes by another name there.
  t.field("imageType", &Image::type);
  t.field("fillMethod", &Image::fillMethod);
  t.field("fillOrigin", &Image::fillOrigin);
  t.field("fillClockwise", &Image::fillClockwise);
  t.field("preserveAspect", &Image::preserveAspect);
  t.field("spriteSize", &Image::spriteSize);
  t.property<float>("fillAmount", &Image::fillAmount, &Image::setFillAmount);
  t.method("SetNativeSize", &Image::SetNativeSize);
}

void Image::SetNativeSize() {
  RectTransform* rt = rectTransform();
  if (!rt) return;
  const Vector2 size = nativeSize();
  // Point anchors make the size the rectangle's size.
  rt->setAnchorMax(rt->anchorMin());
  rt->setSizeDelta(size);
}

void Image::setFillAmount(float v) { fillAmount_ = std::isnan(v) ? 0.0f : std::clamp(v, 0.0f, 1.0f); }

}  // namespace engine
