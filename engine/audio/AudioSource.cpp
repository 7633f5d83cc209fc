/*
 * Starts, stops and tunes sounds without holding any playback state: the voices live in the
 * world's AudioSystem, which is looked up on each call. Calls that start a sound use GetSystem,
 * while stops, queries and setting changes use FindSystem and do nothing, or answer false or 0,
 * when it finds none. Disabling a source ends its voices, and listeners register and unregister
 * with the same system.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/content/ObjectCodecs.h"
#include "engine/core/ResetList.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/reflect/Reflect.h"

namespace engine {

REFLECT_TYPE(AudioSource, Component) {
  t.field("clip", &AudioSource::clip);
  t.property<float>("volume", &AudioSource::volume, &AudioSource::setVolume);
  t.property<float>("pitch", &AudioSource::pitch, &AudioSource::setPitch);
  t.field("loop", &AudioSource::loop);
  t.field("playOnAwake", &AudioSource::playOnAwake);
  t.field("spatialBlend", &AudioSource::spatialBlend);
  t.property<bool>("mute", &AudioSource::mute, &AudioSource::setMute);
  t.method("Play", &AudioSource::Play);
  t.method("Stop", &AudioSource::Stop);
  t.method("PlayOneShot", static_cast<void (AudioSource::*)(AudioClip*)>(&AudioSource::PlayOneShot));
}
REFLECT_TYPE(AudioListener, Component) { t.staticField("volume", &AudioListener::volume); }

ENGINE_STATIC_RESET(AudioListener) { AudioListener::volume = 1.0f; }

void AudioSource::setVolume(float v) {
  volume_ = std::clamp(v, 0.0f, 1.0f);
  SettingsChanged();
}

void AudioSource::setPitch(float p) {
  pitch_ = std::clamp(p, -3.0f, 3.0f);
  SettingsChanged();
}

void AudioSource::setMute(bool m) {
  mute_ = m;
  SettingsChanged();
}

// Pushes volume and pitch to voices already sounding. `loop` is a plain field copied when a voice
// starts, so changing it affects only the next Play.
void AudioSource::SettingsChanged() {
  if (auto* sys = world().FindSystem<AudioSystem>()) sys->SourceChanged(*this);
}

// Ends only the main voice, so one-shots keep sounding. The old voice is stopped even when `clip`
// is null.
void AudioSource::Play() {
  if (!isActiveAndEnabled()) return;
  auto& sys = world().GetSystem<AudioSystem>();
  sys.StopVoices(*this, true);
  if (clip) sys.StartVoice(*this, *clip, 1.0f, loop, false);
}

void AudioSource::PlayOneShot(AudioClip* oneShot, float volumeScale) {
  if (!isActiveAndEnabled() || !oneShot) return;
  // The scale has no upper limit here: a source volume of 0.5 with a scale of 2 reaches the
  // backend as 1.
  world().GetSystem<AudioSystem>().StartVoice(*this, *oneShot, std::max(0.0f, volumeScale), false, true);
}

void AudioSource::Stop() {
  if (auto* sys = world().FindSystem<AudioSystem>()) sys->StopVoices(*this);
}

bool AudioSource::isPlaying() const {
  const auto* sys = world().FindSystem<AudioSystem>();
  return sys && sys->HasVoices(*this);
}

float AudioSource::time() const {
  const auto* sys = world().FindSystem<AudioSystem>();
  return sys ? sys->MainVoiceTime(*this) : 0.0f;
}

// Everything is set before Play because the voice takes its position, blend, volume and pitch as
// it starts. If the clip cannot sound, for example because it has no samples, no voice exists and
// the next BeginFrame destroys the object, so callers should not keep the returned pointer.
AudioSource* AudioSource::PlayClipAtPoint(AudioClip* clip, const Vector3& position, float volume, float pitch,
                                          float spatialBlend) {
  World* w = World::Current();
  if (!w || !clip) return nullptr;
  SceneObject& so = w->CreateObject("One shot audio");
  so.transform().setPosition(position);
  auto& source = so.AddComponent<AudioSource>();
  source.clip = clip;
  source.spatialBlend = spatialBlend;
  source.setVolume(volume);
  source.setPitch(pitch);
  source.Play();
  w->GetSystem<AudioSystem>().DestroyWhenDone(source);
  return &source;
}

void AudioSource::OnEnable() {
  if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() { Stop(); }

void AudioListener::OnEnable() { world().GetSystem<AudioSystem>().AddListener(*this); }
void AudioListener::OnDisable() { world().GetSystem<AudioSystem>().RemoveListener(*this); }

}  // namespace engine
