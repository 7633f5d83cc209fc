#pragma once
// Draws a Mesh asset with its renderer's material (or each primitive's own material).
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"

namespace engine {

class MeshRenderer : public Renderer {
 public:
  Mesh* mesh = nullptr;

  // The mesh's local bounds carried through the object's world transform.
  Bounds bounds() const override;
};

}  // namespace engine
