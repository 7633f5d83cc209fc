#pragma once
// Keeps track of every voice that sounds in a World and drives the backend: voices advance by
// real time at the start of each frame and end when their clip has run out at their source's
// pitch; at the end of each frame moving sounds and the listener are updated and the backend
// gets its Update. Silent (NullAudioBackend) until a backend is set.
#include <memory>
#include <vector>

#include "engine/math/Math.h"
#include "engine/object/Ref.h"
#include "engine/core/WorldSystem.h"

namespace engine {

class World;
class AudioBackend;
class RecordingAudioBackend;
class AudioClip;
class AudioSource;
class AudioListener;

class AudioSystem : public WorldSystem {
 public:
  explicit AudioSystem(World& world);
  ~AudioSystem() override;

  int order() const override { return 50; }
  void BeginFrame() override;
  void EndFrame() override;
  void OnWorldTeardown() override;

  // Voices already playing are not carried over: set the backend before anything plays.
  void SetBackend(std::unique_ptr<AudioBackend> backend);
  AudioBackend& backend() { return *backend_; }
  // Swaps in a recording backend and returns it.
  RecordingAudioBackend& UseRecordingBackend();

  // Starts `clip` on `source`; returns the voice id, or 0 when nothing plays (an empty clip or a
  // pitch too close to 0).
  int StartVoice(AudioSource& source, AudioClip& clip, float volumeScale, bool loop, bool oneShot);
  // Stops the source's voices: all of them, or only its main (non one-shot) one.
  void StopVoices(const AudioSource& source, bool mainOnly = false);
  bool HasVoices(const AudioSource& source) const;
  float MainVoiceTime(const AudioSource& source) const;
  // Volume, pitch or mute of the source changed: tell the backend for each of its voices.
  void SourceChanged(const AudioSource& source);
  // The source's object is destroyed once nothing plays on it any more.
  void DestroyWhenDone(AudioSource& source);

  void AddListener(AudioListener& l);
  void RemoveListener(AudioListener& l);
  size_t voiceCount() const { return voices_.size(); }

 private:
  struct Voice {
    int id = 0;
    Ref<AudioSource> source;
    Ref<AudioClip> clip;
    float volumeScale = 1.0f;
    bool loop = false;
    bool oneShot = false;
    double time = 0.0;  // seconds into the clip
    Vector3 lastPosition{0.0f};
  };
  float VolumeOf(const Voice& v) const;
  void EndVoice(size_t index);

  World& world_;
  std::unique_ptr<AudioBackend> backend_;
  std::vector<Voice> voices_;
  int nextVoice_ = 1;
  std::vector<Ref<AudioSource>> destroyWhenDone_;
  std::vector<AudioListener*> listeners_;
  bool listenerSent_ = false;
  Vector3 listenerPosition_{0.0f};
  Quaternion listenerRotation_{1, 0, 0, 0};
  float listenerVolume_ = 1.0f;
};

}  // namespace engine
