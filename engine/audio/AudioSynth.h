#pragma once
// Sound effects made from a few numbers instead of a recording: a waveform at a frequency that
// can glide (`sweep`, in Hz per second), shaped by an attack-decay-sustain-release envelope.
// The same description always gives the same samples (noise is seeded).
#include <string>
#include <vector>

namespace engine {

enum class SynthWave { Sine, Square, Saw, Triangle, Noise };

struct SynthEnvelope {
  float attack = 0.01f;   // seconds from silence to full
  float decay = 0.0f;     // seconds from full down to the sustain level
  float sustain = 1.0f;   // level held until the release, 0..1
  float release = 0.05f;  // seconds fading to silence at the end of the clip
};

struct SynthDescription {
  SynthWave wave = SynthWave::Sine;
  float frequency = 440.0f;  // Hz at the start
  float duration = 0.2f;     // seconds
  float volume = 1.0f;       // 0..1
  SynthEnvelope envelope;
  float sweep = 0.0f;  // Hz per second added to the frequency as the clip plays
  int seed = 1;        // for noise

  // Empty when the description can be rendered, else why not.
  std::string Problem() const;
};

class AudioSynth {
 public:
  static constexpr float kMaxDuration = 60.0f;
  // Mono samples in [-1, 1] at `sampleRate`.
  static std::vector<float> Render(const SynthDescription& d, int sampleRate);
  // Envelope level at `t` seconds into a clip of `duration` seconds.
  static float EnvelopeAt(const SynthEnvelope& e, float t, float duration);
};

}  // namespace engine
