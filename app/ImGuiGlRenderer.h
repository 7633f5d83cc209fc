#pragma once
// Draws Dear ImGui's draw lists with OpenGL (3.3 core or ES 3.0): the font atlas as a texture,
// clip rectangles as scissors, textures named by their GL id. What follows a `DepthPlane`
// callback in a list is depth-tested against the world already drawn, at the depth of the
// plane the callback carries.
#include "app/Gl.h"

#include <cstddef>
#include <string>

#include "app/GlProgram.h"

struct ImDrawData;
struct ImDrawList;
struct ImDrawCmd;

namespace app {

class ImGuiGlRenderer {
 public:
  // The depth of a flat graphic in the world: window depth (GL's normalised -1..1) at draw-list
  // point (x, y) is a·x + b·y + c, which holds exactly for a plane under any projection.
  struct DepthPlane {
    float a = 0.0f, b = 0.0f, c = 0.0f;
    bool tested = false;  // false: drawn over everything, as the interface is
  };
  // Marks a switch in a list: list->AddCallback(DepthPlaneCallback, plane), where the plane
  // outlives the frame's Render.
  static void DepthPlaneCallback(const ImDrawList* list, const ImDrawCmd* cmd);

  ~ImGuiGlRenderer();
  // Needs a current context and ImGui's context with its fonts added.
  bool Init(std::string* error);
  void Shutdown();
  // Into the bound framebuffer of the given pixel size.
  void Render(const ImDrawData* data, int framebufferWidth, int framebufferHeight);

 private:
  bool UploadFonts();
  void PointAttributesAt(size_t firstVertex);
  GlProgram program_;
  GLuint vao_ = 0, vbo_ = 0, ebo_ = 0, fontTexture_ = 0;
};

}  // namespace app
