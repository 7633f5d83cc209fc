/*
 * Walks the chunks of a RIFF file held in memory until it meets the sample data, then mixes the
 * samples down to mono floats. The format chunk has to come before the data chunk, because its
 * values decide how the samples are read. `out` is written only once the data chunk is accepted,
 * so a failed call leaves it as it was. ReadFile loads the whole file and hands it to Decode;
 * Resample is a separate step that neither of them runs.
 */
#include "engine/audio/WavReader.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>

namespace engine {

namespace {

// Bytes are little-endian: 44 AC 00 00 gives 44100. The top byte is widened to unsigned first,
// since 0x80 or more shifted by 24 would not fit a signed int.
uint32_t U32(const uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24); }
uint16_t U16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

constexpr uint16_t kFormatPcm = 1;
constexpr uint16_t kFormatExtensible = 0xFFFE;

}  // namespace

bool WavReader::Decode(const uint8_t* bytes, size_t size, WavData& out, std::string& error) {
  // The length test comes first so that both tag comparisons stay inside the buffer. The RIFF
  // header's own size field is not looked at.
  if (size < 12 || std::memcmp(bytes, "RIFF", 4) != 0) {
    error = "not a WAV file: it does not start with a RIFF header";
    return false;
  }
  if (std::memcmp(bytes + 8, "WAVE", 4) != 0) {
    error = "not a WAV file: the RIFF form is not WAVE";
    return false;
  }
  bool haveFormat = false;
  uint16_t channels = 0, bits = 0, blockAlign = 0;
  uint32_t rate = 0;
  size_t pos = 12;
  // A round needs a complete 8-byte chunk header, which also keeps `available` from wrapping below
  // zero.
  while (pos + 8 <= size) {
    const uint8_t* chunk = bytes + pos;
    const size_t declared = U32(chunk + 4);
    const size_t bodyStart = pos + 8;
    const size_t available = size - bodyStart;
    if (std::memcmp(chunk, "fmt ", 4) == 0) {
      if (declared < 16 || available < 16) {
        error = "damaged WAV file: the format chunk is too short";
        return false;
      }
      const uint8_t* f = bytes + bodyStart;
      uint16_t format = U16(f);
      channels = U16(f + 2);
      rate = U32(f + 4);
      blockAlign = U16(f + 12);
      bits = U16(f + 14);
      // The extensible layout names its real encoding in the first two bytes of its sub-format.
      if (format == kFormatExtensible && declared >= 26 && available >= 26) format = U16(f + 24);
      if (format != kFormatPcm) {
        error = "unsupported WAV encoding (format " + std::to_string(format) + "): only 16-bit PCM is read";
        return false;
      }
      if (bits != 16) {
        error = "unsupported WAV sample size: " + std::to_string(bits) + "-bit; only 16-bit PCM is read";
        return false;
      }
      if (channels != 1 && channels != 2) {
        error = "unsupported WAV channel count " + std::to_string(channels) + ": only mono or stereo is read";
        return false;
      }
      if (rate < 1000 || rate > 384000) {
        error = "unsupported WAV sample rate " + std::to_string(rate) + " Hz";
        return false;
      }
      // 16-bit mono needs 2 and stereo 4. This check also rules out a zero divisor when the frames
      // are counted.
      if (blockAlign != channels * 2) {
        error = "damaged WAV file: block size " + std::to_string(blockAlign) + " does not match the channels";
        return false;
      }
      haveFormat = true;
    } else if (std::memcmp(chunk, "data", 4) == 0) {
      if (!haveFormat) {
        error = "damaged WAV file: the sample data comes before the format chunk";
        return false;
      }
      // Streaming writers leave the size unknown or too large; read what is there.
      const size_t length = std::min(declared, available);
      // A trailing partial frame is dropped: 10 bytes of stereo make 2 frames. An empty data chunk
      // still succeeds, with no samples.
      const size_t frames = length / blockAlign;
      out.sampleRate = static_cast<int>(rate);
      out.channels = channels;
      out.mono.assign(frames, 0.0f);
      const uint8_t* s = bytes + bodyStart;
      for (size_t i = 0; i < frames; ++i) {
        float sum = 0.0f;
        for (int c = 0; c < channels; ++c) {
          const int16_t v = static_cast<int16_t>(U16(s + (i * channels + static_cast<size_t>(c)) * 2));
          // Maps -32768 to -1 and 32767 to just under 1; the division by the channel count then
          // keeps the average in that range.
          sum += static_cast<float>(v) / 32768.0f;
        }
        out.mono[i] = sum / static_cast<float>(channels);
      }
      return true;
    }
    // Chunks are padded to an even length.
    const size_t advance = 8 + declared + (declared & 1u);
    // A chunk claiming more than what is left ends the walk, so `pos` never passes `size`. With
    // its pad byte, a 5-byte body advances by 14.
    if (advance > size - pos) break;
    pos += advance;
  }
  error = haveFormat ? "damaged WAV file: no sample data chunk" : "damaged WAV file: no format chunk";
  return false;
}

bool WavReader::ReadFile(const std::string& path, WavData& out, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = "file not found";
    return false;
  }
  in.seekg(0, std::ios::end);
  const std::streamoff length = in.tellg();
  // tellg gives -1 on failure, so the sign is tested before the cast to unsigned. The limit is
  // applied before the buffer is allocated.
  if (length < 0 || static_cast<uint64_t>(length) > kMaxFileBytes) {
    error = "WAV file too large (at most 64 MB)";
    return false;
  }
  in.seekg(0, std::ios::beg);
  std::vector<uint8_t> bytes(static_cast<size_t>(length));
  // An empty file skips the read and is refused by Decode's length test.
  if (length > 0 && !in.read(reinterpret_cast<char*>(bytes.data()), length)) {
    error = "could not read the file";
    return false;
  }
  return Decode(bytes, out, error);
}

std::vector<float> WavReader::Resample(const std::vector<float>& in, int fromRate, int toRate) {
  // Returning early on empty input also keeps `in.size() - 1` below from wrapping.
  if (fromRate <= 0 || toRate <= 0 || fromRate == toRate || in.empty()) return in;
  const double ratio = static_cast<double>(fromRate) / toRate;
  const size_t n = static_cast<size_t>(std::llround(static_cast<double>(in.size()) / ratio));
  std::vector<float> out(n);
  for (size_t i = 0; i < n; ++i) {
    const double src = static_cast<double>(i) * ratio;
    // Going from 22050 to 44100 Hz the ratio is 0.5, so 4 samples become 8. Output 1 lies at 0.5,
    // halfway between inputs 0 and 1; output 7 lies at 3.5, where both indices clamp to 3 and the
    // last sample is repeated.
    const size_t a = std::min(static_cast<size_t>(src), in.size() - 1);
    const size_t b = std::min(a + 1, in.size() - 1);
    const float t = static_cast<float>(src - static_cast<double>(a));
    out[i] = in[a] + (in[b] - in[a]) * t;
  }
  return out;
}

}  // namespace engine
