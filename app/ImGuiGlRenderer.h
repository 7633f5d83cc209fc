#pragma once
// Draws Dear ImGui's draw lists with OpenGL 3.3 through epoxy: the font atlas as a texture,
// clip rectangles as scissors, textures named by their GL id.
#include <epoxy/gl.h>

#include <string>

#include "app/GlProgram.h"

struct ImDrawData;

namespace app {

class ImGuiGlRenderer {
 public:
  ~ImGuiGlRenderer();
  // Needs a current context and ImGui's context with its fonts added.
  bool Init(std::string* error);
  void Shutdown();
  // Into the bound framebuffer of the given pixel size.
  void Render(const ImDrawData* data, int framebufferWidth, int framebufferHeight);

 private:
  bool UploadFonts();
  GlProgram program_;
  GLuint vao_ = 0, vbo_ = 0, ebo_ = 0, fontTexture_ = 0;
};

}  // namespace app
