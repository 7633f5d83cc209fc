/*
 * Turns a frame of Dear ImGui draw data into GL calls. Init builds the shader program, one vertex
 * array with its two buffers and the font texture, and Render does nothing until that has
 * succeeded. Render sets the GL state once, then refills the same two buffers for each draw list
 * and walks its commands in order, since later ones paint over earlier ones. A command either
 * switches depth testing, runs a callback or draws triangles inside its clip rectangle. Shutdown
 * releases everything, and Init can then be called again.
 */
#include "app/ImGuiGlRenderer.h"

#include <imgui.h>

#include <glm/gtc/matrix_transform.hpp>

#include <cstdint>

#include "app/GlTexture.h"

namespace app {

namespace {
// The projection is orthographic, so w stays 1 and the z written here is already the normalised
// depth. That is why the plane's a·x + b·y + c can replace z directly, with x and y in draw-list
// coordinates.
constexpr const char* kVertex = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uProjection;
uniform int uDepthTested;
uniform vec3 uDepthPlane;
out vec2 vUv;
out vec4 vColor;
void main() {
  vUv = aUv;
  vColor = aColor;
  gl_Position = uProjection * vec4(aPosition, 0.0, 1.0);
  if (uDepthTested == 1) gl_Position.z = dot(uDepthPlane, vec3(aPosition, 1.0));
}
)";
constexpr const char* kFragment = R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 oColor;
void main() { oColor = vColor * texture(uTexture, vUv); }
)";
}  // namespace

ImGuiGlRenderer::~ImGuiGlRenderer() { Shutdown(); }

// Only a marker: Render reads the plane when it meets it.
void ImGuiGlRenderer::DepthPlaneCallback(const ImDrawList*, const ImDrawCmd*) {}

bool ImGuiGlRenderer::Init(std::string* error) {
  // Releases what an earlier Init made, so a second call leaks nothing.
  Shutdown();
  std::string why;
  if (!program_.Build(kVertex, kFragment, &why)) {
    if (error) *error = "UI shaders: " + why;
    return false;
  }
  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &vbo_);
  glGenBuffers(1, &ebo_);
  // The vertex array records the element buffer and, through each attribute pointer, the vertex
  // buffer bound at that moment, so it must be bound first and both buffers before
  // PointAttributesAt.
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ebo_);
  for (GLuint attribute : {0u, 1u, 2u}) glEnableVertexAttribArray(attribute);
  PointAttributesAt(0);
  glBindVertexArray(0);
  // Long texts make lists with more than 65536 vertices; draw commands then carry an offset.
  ImGui::GetIO().BackendFlags |= ImGuiBackendFlags_RendererHasVtxOffset;
  if (!UploadFonts()) {
    if (error) *error = "UI fonts: the glyph atlas could not be built";
    Shutdown();
    return false;
  }
  return true;
}

// The attributes read the vertex buffer from `firstVertex` on. Moving them is how a command's
// vertex offset is applied: OpenGL ES has no glDrawElementsBaseVertex.
void ImGuiGlRenderer::PointAttributesAt(size_t firstVertex) {
  const auto stride = static_cast<GLsizei>(sizeof(ImDrawVert));
  const size_t base = firstVertex * sizeof(ImDrawVert);
  // With a vertex buffer bound, GL takes these pointers as byte offsets into it. For a 20-byte
  // vertex, firstVertex 1000 puts the positions at byte 20000.
  auto at = [base](size_t member) { return reinterpret_cast<void*>(base + member); };
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, at(offsetof(ImDrawVert, pos)));
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, at(offsetof(ImDrawVert, uv)));
  // Colours are four bytes, normalised so that 255 reaches the shader as 1.0.
  glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, at(offsetof(ImDrawVert, col)));
}

bool ImGuiGlRenderer::UploadFonts() {
  ImGuiIO& io = ImGui::GetIO();
  unsigned char* pixels = nullptr;
  int w = 0, h = 0;
  io.Fonts->GetTexDataAsRGBA32(&pixels, &w, &h);
  if (!pixels || w <= 0 || h <= 0) return false;
  // Text is drawn at many sizes from one atlas, so it is filtered rather than point sampled.
  fontTexture_ = UploadRgbaTexture(pixels, w, h);
  // ImGui hands this id back in the draw commands, where Render casts it to a GL name again.
  io.Fonts->SetTexID(reinterpret_cast<ImTextureID>(static_cast<intptr_t>(fontTexture_)));
  return true;
}

void ImGuiGlRenderer::Shutdown() {
  if (fontTexture_) {
    glDeleteTextures(1, &fontTexture_);
    // ImGui's context may be gone before this object is destroyed, so it is checked before the
    // atlas is told to forget the texture.
    if (ImGui::GetCurrentContext()) ImGui::GetIO().Fonts->SetTexID(nullptr);
  }
  if (vao_) glDeleteVertexArrays(1, &vao_);
  if (vbo_) glDeleteBuffers(1, &vbo_);
  if (ebo_) glDeleteBuffers(1, &ebo_);
  // Zeroed names make a repeated Shutdown harmless and make Render return early.
  vao_ = vbo_ = ebo_ = fontTexture_ = 0;
  program_.Destroy();
}

void ImGuiGlRenderer::Render(const ImDrawData* data, int fbWidth, int fbHeight) {
  if (!data || !vao_ || fbWidth <= 0 || fbHeight <= 0 || data->CmdListsCount == 0) return;
  const ImVec2 origin = data->DisplayPos;
  const ImVec2 scale = data->FramebufferScale;
  glViewport(0, 0, fbWidth, fbHeight);
  glEnable(GL_BLEND);
  glBlendEquation(GL_FUNC_ADD);
  // Alpha has its own factors so that coverage adds up: 0.5 drawn over 0.5 leaves 0.75, where the
  // colour factors would leave 0.5.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glDisable(GL_CULL_FACE);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_STENCIL_TEST);
  glEnable(GL_SCISSOR_TEST);

  const float l = origin.x, r = origin.x + data->DisplaySize.x;
  const float t = origin.y, b = origin.y + data->DisplaySize.y;
  // Bottom and top are passed so that y grows downwards, as in ImGui. This mirrors the winding of
  // triangles, which does no harm with culling off.
  const engine::Matrix4 projection = glm::ortho(l, r, b, t);
  program_.Use();
  program_.Set("uProjection", projection);
  program_.Set("uTexture", 0);
  program_.Set("uDepthTested", 0);
  glDepthFunc(GL_LEQUAL);
  // The interface may be tested against the world's depth but must not write its own, or it would
  // hide later graphics that are tested.
  glDepthMask(GL_FALSE);
  glActiveTexture(GL_TEXTURE0);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ebo_);

  const GLenum indexType = sizeof(ImDrawIdx) == 2 ? GL_UNSIGNED_SHORT : GL_UNSIGNED_INT;
  // Kept across lists, because the attribute pointers belong to the vertex array and survive the
  // buffer refills.
  size_t pointedAt = 0;  // the vertex the attributes start from
  for (int n = 0; n < data->CmdListsCount; ++n) {
    const ImDrawList* list = data->CmdLists[n];
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(list->VtxBuffer.Size) * sizeof(ImDrawVert),
                 list->VtxBuffer.Data, GL_STREAM_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(list->IdxBuffer.Size) * sizeof(ImDrawIdx),
                 list->IdxBuffer.Data, GL_STREAM_DRAW);
    for (const ImDrawCmd& cmd : list->CmdBuffer) {
      // Recognised by address and handled here instead of being called. The setting holds until
      // the next marker, even into the following lists.
      if (cmd.UserCallback == &DepthPlaneCallback) {
        const auto* plane = static_cast<const DepthPlane*>(cmd.UserCallbackData);
        const bool tested = plane && plane->tested;
        if (tested) {
          glEnable(GL_DEPTH_TEST);
          program_.Set("uDepthPlane", engine::Vector3(plane->a, plane->b, plane->c));
        } else {
          glDisable(GL_DEPTH_TEST);
        }
        program_.Set("uDepthTested", tested ? 1 : 0);
        continue;
      }
      if (cmd.UserCallback) {
        // ImDrawCallback_ResetRenderState is a special marker value and not a real function, so
        // calling it would crash.
        if (cmd.UserCallback != ImDrawCallback_ResetRenderState) cmd.UserCallback(list, &cmd);
        continue;
      }
      const float x0 = (cmd.ClipRect.x - origin.x) * scale.x, y0 = (cmd.ClipRect.y - origin.y) * scale.y;
      const float x1 = (cmd.ClipRect.z - origin.x) * scale.x, y1 = (cmd.ClipRect.w - origin.y) * scale.y;
      if (x1 <= x0 || y1 <= y0) continue;
      // ImGui measures from the top and GL scissors from the bottom. In a framebuffer 600 high, a
      // clip from y 100 to 150 starts at 450 and is 50 high.
      glScissor(static_cast<GLint>(x0), static_cast<GLint>(static_cast<float>(fbHeight) - y1),
                static_cast<GLsizei>(x1 - x0), static_cast<GLsizei>(y1 - y0));
      glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(reinterpret_cast<intptr_t>(cmd.GetTexID())));
      if (cmd.VtxOffset != pointedAt) {
        pointedAt = cmd.VtxOffset;
        PointAttributesAt(pointedAt);
      }
      glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(cmd.ElemCount), indexType,
                     reinterpret_cast<void*>(static_cast<uintptr_t>(cmd.IdxOffset) * sizeof(ImDrawIdx)));
    }
  }
  // The next Render assumes the pointers start at vertex 0.
  if (pointedAt != 0) PointAttributesAt(0);
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_BLEND);
  glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_TRUE);
  glBindVertexArray(0);
  glUseProgram(0);
}

}  // namespace app
