#pragma once
// Uploading RGBA pixels to a GL texture, filtered and clamped at the edges: the UI's glyph atlas
// and sprite pictures are drawn scaled, and never tile.
#include "app/Gl.h"

namespace app {

// A new texture holding `width` × `height` tightly packed RGBA bytes; bound on return.
GLuint UploadRgbaTexture(const unsigned char* pixels, int width, int height);

}  // namespace app
