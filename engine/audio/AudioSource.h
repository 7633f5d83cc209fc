#pragma once
// Plays clips from an object. Play() starts `clip` (restarting it if it was playing);
// PlayOneShot() layers another clip on top without touching the main one. isPlaying() stays
// true while any of them sounds: a clip of length L at pitch p sounds for L / |p| seconds of
// real time (pitch changes while playing are followed). A pitch closer to 0 than 0.01 would
// never end and is not played. Disabling the source stops everything it plays.
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/math/Math.h"

namespace engine {

class AudioSource : public Component {
 public:
  static constexpr float kMinPitch = 0.01f;

  AudioClip* clip = nullptr;
  bool loop = false;
  bool playOnAwake = true;
  float spatialBlend = 0.0f;  // 0 flat, 1 from the object's position

  float volume() const { return volume_; }
  void setVolume(float v);  // kept within 0..1
  float pitch() const { return pitch_; }
  void setPitch(float p);   // kept within -3..3; sounds at |pitch|
  bool mute() const { return mute_; }
  void setMute(bool m);

  void Play();
  void PlayOneShot(AudioClip* oneShot) { PlayOneShot(oneShot, 1.0f); }
  void PlayOneShot(AudioClip* oneShot, float volumeScale);
  void Stop();
  bool isPlaying() const;
  // Seconds into the main clip (0 when it is not playing).
  float time() const;

  // A new object at `position` that plays `clip` once from there and is destroyed when it ends.
  // A `spatialBlend` of 0 plays it flat instead (interface and feedback cues).
  static AudioSource* PlayClipAtPoint(AudioClip* clip, const Vector3& position, float volume = 1.0f,
                                      float pitch = 1.0f, float spatialBlend = 1.0f);

  void OnEnable() override;
  void OnDisable() override;

 private:
  void SettingsChanged();
  float volume_ = 1.0f;
  float pitch_ = 1.0f;
  bool mute_ = false;
};

// Where the player hears from (usually on the camera). `volume` scales every sound.
class AudioListener : public Component {
 public:
  static inline float volume = 1.0f;

  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace engine
