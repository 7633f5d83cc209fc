/*
 * Bounds a mesh in world space, building its triangles if need be, or uses the base bounds without
 * one.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/content/ObjectCodecs.h"
#include "engine/core/Transform.h"
#include "engine/reflect/Reflect.h"

namespace engine {

REFLECT_TYPE(MeshRenderer, Renderer) { t.field("mesh", &MeshRenderer::mesh); }

Bounds MeshRenderer::bounds() const {
  if (!mesh) return Renderer::bounds();
  return mesh->bounds().Transformed(transform().localToWorldMatrix());
}

}  // namespace engine
