#pragma once
// Reads RIFF/WAVE files holding 16-bit PCM, mono or stereo, at any common sample rate. Anything
// else is refused with a reason a content author can act on.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

struct WavData {
  int sampleRate = 0;
  int channels = 0;
  std::vector<float> mono;  // channels averaged, in [-1, 1]
};

class WavReader {
 public:
  static constexpr size_t kMaxFileBytes = 64u << 20;

  // On failure returns false and says why in `error`.
  static bool Decode(const uint8_t* bytes, size_t size, WavData& out, std::string& error);
  static bool Decode(const std::vector<uint8_t>& bytes, WavData& out, std::string& error) {
    return Decode(bytes.data(), bytes.size(), out, error);
  }
  static bool ReadFile(const std::string& path, WavData& out, std::string& error);

  // Linear resampling; the length scales with the rates.
  static std::vector<float> Resample(const std::vector<float>& in, int fromRate, int toRate);
};

}  // namespace engine
