#include "presentation/CutoutMaskScript.h"

#include "engine/reflect/Reflect.h"

engine::Material* CutoutMaskScript::materialForRendering() {
  engine::Material* usual = Image::materialForRendering();
  std::unique_ptr<engine::Material> copy = usual ? usual->Clone() : std::make_unique<engine::Material>();
  copy->SetInt("_StencilComp", kStencilNotEqual);
  // The image owns the copy it hands out, so asking every frame does not pile up materials.
  cutout_ = std::move(copy);
  return cutout_.get();
}

REFLECT_TYPE(CutoutMaskScript, engine::Image) {}
