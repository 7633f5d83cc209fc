/*
 * Renders a description to samples in a single pass. Each sample reads the waveform at the current
 * phase, scales it by volume and envelope, then advances the phase by the frequency of that
 * moment. Problem acts as the gate: Render returns an empty vector for whatever it objects to, so
 * the loop can count on a positive frequency and duration.
 */
#include "engine/audio/AudioSynth.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Math.h"
#include "engine/platform/Random.h"

namespace engine {

std::string SynthDescription::Problem() const {
  // The negated form also refuses NaN, which would slip through a plain `frequency <= 0`.
  if (!(frequency > 0.0f) || frequency > 20000.0f) return "frequency must be above 0 and at most 20000 Hz";
  if (!(duration > 0.0f) || duration > AudioSynth::kMaxDuration) return "duration must be above 0 and at most 60 s";
  if (!(volume >= 0.0f) || volume > 1.0f) return "volume must be within 0..1";
  if (envelope.attack < 0 || envelope.decay < 0 || envelope.release < 0) return "envelope times cannot be negative";
  if (!(envelope.sustain >= 0.0f) || envelope.sustain > 1.0f) return "envelope sustain must be within 0..1";
  return {};
}

// With attack 0.1, decay 0.1, sustain 0.5, release 0.1 and duration 0.2, t = 0.15 is halfway down
// the decay, at 0.75, and halfway through the release, giving 0.375. An attack or decay of 0 skips
// its branch, so neither is ever divided by.
float AudioSynth::EnvelopeAt(const SynthEnvelope& e, float t, float duration) {
  float level;
  if (t < e.attack)
    level = t / e.attack;
  else if (t < e.attack + e.decay)
    level = 1.0f - (1.0f - e.sustain) * (t - e.attack) / e.decay;
  else
    level = e.sustain;
  // The release fades whatever level the clip has reached, so the end never clicks.
  if (e.release > 0.0f && t > duration - e.release) level *= std::max(0.0f, (duration - t) / e.release);
  return std::clamp(level, 0.0f, 1.0f);
}

std::vector<float> AudioSynth::Render(const SynthDescription& d, int sampleRate) {
  if (!d.Problem().empty() || sampleRate <= 0) return {};
  const size_t n = static_cast<size_t>(std::lround(static_cast<double>(d.duration) * sampleRate));
  std::vector<float> out(n);
  Random noise(static_cast<uint64_t>(static_cast<uint32_t>(d.seed)));
  double phase = 0.0;  // in cycles; accumulated so a sweep glides without jumps
  const float rate = static_cast<float>(sampleRate);
  for (size_t i = 0; i < n; ++i) {
    const float t = static_cast<float>(i) / rate;
    const float frac = static_cast<float>(phase - std::floor(phase));
    float s = 0.0f;
    switch (d.wave) {
      case SynthWave::Sine:
        s = std::sin(2.0f * math::kPi * frac);
        break;
      case SynthWave::Square:
        s = frac < 0.5f ? 1.0f : -1.0f;
        break;
      case SynthWave::Saw:
        s = 2.0f * frac - 1.0f;
        break;
      case SynthWave::Triangle:
        // Runs from -1 at the start of the cycle to 1 at its middle and back.
        s = 1.0f - 4.0f * std::abs(frac - 0.5f);
        break;
      case SynthWave::Noise:
        s = noise.Float(-1.0f, 1.0f);
        break;
    }
    out[i] = std::clamp(s * d.volume * EnvelopeAt(d.envelope, t, d.duration), -1.0f, 1.0f);
    // A downward sweep stops at 0 Hz: 660 Hz at -800 Hz per second gets there after 0.825 s, and
    // from then on the phase stands still.
    const float f = std::max(0.0f, d.frequency + d.sweep * t);
    phase += static_cast<double>(f) / rate;
  }
  return out;
}

}  // namespace engine
