#pragma once
// What actually makes sound. The AudioSystem decides which voices play and tells the backend;
// the app supplies one over OpenAL, tests record the calls, headless runs stay silent.
// Every voice has an id that is never reused within a World.
#include "engine/math/Math.h"

namespace engine {

class AudioClip;

class AudioBackend {
 public:
  virtual ~AudioBackend() = default;
  // `pitch` is a playback-speed factor above 0; `spatialBlend` 0 plays flat, 1 fully from
  // `position`. A clip may be destroyed while its sound plays: copy the samples, and key any
  // cache of sample buffers by clip.instanceId(), never by address.
  virtual void Play(int voice, const AudioClip& clip, float volume, float pitch, bool loop, const Vector3& position,
                    float spatialBlend) = 0;
  // Also sent when a voice has run to its end, so the backend can free it.
  virtual void Stop(int voice) = 0;
  virtual void SetVolume(int voice, float volume) = 0;
  virtual void SetPitch(int voice, float pitch) = 0;
  virtual void SetPosition(int voice, const Vector3& position) = 0;
  virtual void SetListener(const Vector3& position, const Quaternion& rotation, float masterVolume) = 0;
  // Once a frame, after everything else.
  virtual void Update() = 0;
};

class NullAudioBackend : public AudioBackend {
 public:
  void Play(int, const AudioClip&, float, float, bool, const Vector3&, float) override {}
  void Stop(int) override {}
  void SetVolume(int, float) override {}
  void SetPitch(int, float) override {}
  void SetPosition(int, const Vector3&) override {}
  void SetListener(const Vector3&, const Quaternion&, float) override {}
  void Update() override {}
};

}  // namespace engine
