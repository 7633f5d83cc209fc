#pragma once
// A sound: mono float samples at 44100 Hz. As a data asset (assets/<folder>/<Name>.json,
// "type": "AudioClip") it is either synthesised or read from a WAV file:
//   {"type": "AudioClip", "synth": {"wave": "square", "frequency": 660, "duration": 0.15,
//     "volume": 0.6, "envelope": {"attack": 0.005, "decay": 0.05, "sustain": 0.4, "release": 0.05},
//     "sweep": -800}}
//   {"type": "AudioClip", "file": "sounds/Hit.wav"}
// The file path is relative to the assets folder and may not leave it; only 16-bit PCM mono or
// stereo is accepted, other rates are resampled.
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioSynth.h"
#include "engine/reflect/Asset.h"

namespace engine {

class AudioClip : public Asset {
 public:
  static constexpr int kSampleRate = 44100;

  AudioClip();

  const std::vector<float>& samples() const { return samples_; }
  int sampleCount() const { return static_cast<int>(samples_.size()); }
  int frequency() const { return kSampleRate; }
  int channels() const { return 1; }
  // Seconds.
  float length() const { return static_cast<float>(samples_.size()) / static_cast<float>(kSampleRate); }

  const std::string& file() const { return file_; }
  bool synthesised() const { return hasSynth_; }
  const SynthDescription& synth() const { return synth_; }

  static std::unique_ptr<AudioClip> Create(std::string name, std::vector<float> samples);
  static std::unique_ptr<AudioClip> Synthesize(std::string name, const SynthDescription& description);

  void OnLoaded() override;

  // Data plumbing (the field readers check and load).
  void SetSynth(const SynthDescription& d);
  void SetFile(std::string relativePath) { file_ = std::move(relativePath); }
  void SetSamples(std::vector<float> s) { samples_ = std::move(s); }

 private:
  std::vector<float> samples_;
  std::string file_;
  bool hasSynth_ = false;
  SynthDescription synth_;
};

}  // namespace engine
