/*
 * Reads the framebuffer into an RGBA image and encodes such an image to a PNG file.
 * ReadFramebuffer makes the pixels opaque and flips the rows, so its result can go straight to
 * WritePng, which does no flipping. Reading needs a current GL context; writing does not.
 */
#include "app/Screenshot.h"

#include "app/Gl.h"
#include <stb_image_write.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>

namespace app {

PixelImage ReadFramebuffer(int width, int height) {
  PixelImage image;
  image.width = std::max(0, width);
  image.height = std::max(0, height);
  image.rgba.assign(static_cast<size_t>(image.width) * static_cast<size_t>(image.height) * 4, 0);
  // A zero or negative size gives an empty image without touching GL, and WritePng refuses it.
  if (image.rgba.empty()) return image;
  // Rows must come without padding to match the buffer: at an alignment of 8, a 3-pixel row of 12
  // bytes would take 16.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, image.width, image.height, GL_RGBA, GL_UNSIGNED_BYTE, image.rgba.data());
  // The UI blends into the alpha channel too; a screenshot should look like the screen.
  for (size_t i = 3; i < image.rgba.size(); i += 4) image.rgba[i] = 255;
  FlipRows(image);
  return image;
}

void FlipRows(PixelImage& image) {
  const size_t stride = static_cast<size_t>(image.width) * 4;
  if (stride == 0) return;
  std::vector<uint8_t> row(stride);
  // Swaps from the outside in, so an odd middle row stays: of 5 rows, 0 and 4 swap, then 1 and 3.
  for (int top = 0, bottom = image.height - 1; top < bottom; ++top, --bottom) {
    uint8_t* a = image.rgba.data() + static_cast<size_t>(top) * stride;
    uint8_t* b = image.rgba.data() + static_cast<size_t>(bottom) * stride;
    std::memcpy(row.data(), a, stride);
    std::memcpy(a, b, stride);
    std::memcpy(b, row.data(), stride);
  }
}

namespace {
void WriteChunk(void* context, void* data, int size) {
  auto* out = static_cast<std::ofstream*>(context);
  out->write(static_cast<const char*>(data), size);
}
}  // namespace

bool WritePng(const PixelImage& image, const std::string& path, std::string* error) {
  auto fail = [&](const std::string& why) {
    if (error) *error = "cannot write screenshot '" + path + "': " + why;
    return false;
  };
  if (image.width <= 0 || image.height <= 0 ||
      image.rgba.size() != static_cast<size_t>(image.width) * static_cast<size_t>(image.height) * 4)
    return fail("the image is empty");
  // Written through a stream of ours so a failure can name its cause.
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) return fail(std::strerror(errno));
  const int ok = stbi_write_png_to_func(WriteChunk, &out, image.width, image.height, 4, image.rgba.data(),
                                        image.width * 4);
  // Closing flushes what is still buffered, so a late write error shows in the stream before it is
  // checked.
  out.close();
  if (!ok) return fail("the PNG encoder failed");
  if (!out) return fail("the file could not be completed");
  return true;
}

}  // namespace app
