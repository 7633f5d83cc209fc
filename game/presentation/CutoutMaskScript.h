#pragma once
// An interface image that draws only where a stencil mask is not, cutting a hole through the
// mask (a spotlight over a tutorial target, a window through a dark overlay).
#include <memory>

#include "engine/render/Material.h"
#include "engine/ui/Image.h"
#include "prelude.h"

class CutoutMaskScript : public engine::Image {
 public:
  // Stencil comparison "not equal" in the usual order: 1 never, 2 less, 3 equal,
  // 4 less-or-equal, 5 greater, 6 not-equal, 7 greater-or-equal, 8 always.
  static constexpr int kStencilNotEqual = 6;

  // A fresh copy of the image's usual material with the stencil test inverted. The copy stays
  // valid until the next query (or until the image goes); each query replaces it.
  engine::Material* materialForRendering() override;

 private:
  std::unique_ptr<engine::Material> cutout_;
};
