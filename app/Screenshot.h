#pragma once
// Saving what the window shows as a PNG. GL hands rows over bottom row first; PNG files start
// with the top row, so rows are flipped on the way out.
#include <cstdint>
#include <string>
#include <vector>

namespace app {

struct PixelImage {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;  // width * height * 4 bytes, top row first
};

// Reads the colour buffer of the framebuffer bound for reading (opaque: alpha set to 255).
PixelImage ReadFramebuffer(int width, int height);

// Rows of a bottom-up image in top-down order (or back).
void FlipRows(PixelImage& image);

// Writes the image as a PNG; false with a reason when the file cannot be written.
bool WritePng(const PixelImage& image, const std::string& path, std::string* error);

}  // namespace app
