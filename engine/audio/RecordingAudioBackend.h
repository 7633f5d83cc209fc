#pragma once
// A backend that only writes down what it was asked, in order, for tests to read.
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace engine {

enum class AudioCallKind { Play, Stop, SetVolume, SetPitch, SetPosition, SetListener, Update };

struct AudioCall {
  AudioCallKind kind = AudioCallKind::Update;
  int voice = 0;
  std::string clip;  // the clip's name, for Play
  float volume = 0.0f;
  float pitch = 0.0f;
  bool loop = false;
  Vector3 position{0.0f};
  float spatialBlend = 0.0f;
};

class RecordingAudioBackend : public AudioBackend {
 public:
  void Play(int voice, const AudioClip& clip, float volume, float pitch, bool loop, const Vector3& position,
            float spatialBlend) override;
  void Stop(int voice) override;
  void SetVolume(int voice, float volume) override;
  void SetPitch(int voice, float pitch) override;
  void SetPosition(int voice, const Vector3& position) override;
  void SetListener(const Vector3& position, const Quaternion& rotation, float masterVolume) override;
  void Update() override;

  const std::vector<AudioCall>& calls() const { return calls_; }
  // The calls of one kind, in order.
  std::vector<AudioCall> Calls(AudioCallKind kind) const;
  // Every call but the per-frame Update ones, in order.
  std::vector<AudioCall> Commands() const;
  void Clear() { calls_.clear(); }

 private:
  std::vector<AudioCall> calls_;
};

}  // namespace engine
