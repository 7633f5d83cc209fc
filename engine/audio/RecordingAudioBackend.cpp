/*
 * Turns every backend call into an AudioCall appended to one list, so the list's order is the
 * order in which the calls came. Each method fills only the fields its call carries and leaves the
 * others at their defaults, so `kind` has to be read first: the 0 volume of a Stop entry says
 * nothing about loudness. The list grows until Clear empties it.
 */
#include "engine/audio/RecordingAudioBackend.h"

#include "engine/audio/AudioClip.h"

namespace engine {

void RecordingAudioBackend::Play(int voice, const AudioClip& clip, float volume, float pitch, bool loop,
                                 const Vector3& position, float spatialBlend) {
  AudioCall c;
  c.kind = AudioCallKind::Play;
  c.voice = voice;
  // Stored as a string of its own, so the entry can still be read once the clip is gone.
  c.clip = clip.name();
  c.volume = volume;
  c.pitch = pitch;
  c.loop = loop;
  c.position = position;
  c.spatialBlend = spatialBlend;
  calls_.push_back(c);
}

void RecordingAudioBackend::Stop(int voice) {
  AudioCall c;
  c.kind = AudioCallKind::Stop;
  c.voice = voice;
  calls_.push_back(c);
}

void RecordingAudioBackend::SetVolume(int voice, float volume) {
  AudioCall c;
  c.kind = AudioCallKind::SetVolume;
  c.voice = voice;
  c.volume = volume;
  calls_.push_back(c);
}

void RecordingAudioBackend::SetPitch(int voice, float pitch) {
  AudioCall c;
  c.kind = AudioCallKind::SetPitch;
  c.voice = voice;
  c.pitch = pitch;
  calls_.push_back(c);
}

void RecordingAudioBackend::SetPosition(int voice, const Vector3& position) {
  AudioCall c;
  c.kind = AudioCallKind::SetPosition;
  c.voice = voice;
  c.position = position;
  calls_.push_back(c);
}

// The rotation is dropped, and the master volume goes into the same field that Play and SetVolume
// use for a voice.
void RecordingAudioBackend::SetListener(const Vector3& position, const Quaternion&, float masterVolume) {
  AudioCall c;
  c.kind = AudioCallKind::SetListener;
  c.position = position;
  c.volume = masterVolume;
  calls_.push_back(c);
}

void RecordingAudioBackend::Update() {
  AudioCall c;
  c.kind = AudioCallKind::Update;
  calls_.push_back(c);
}

std::vector<AudioCall> RecordingAudioBackend::Calls(AudioCallKind kind) const {
  std::vector<AudioCall> out;
  for (const auto& c : calls_)
    if (c.kind == kind) out.push_back(c);
  return out;
}

std::vector<AudioCall> RecordingAudioBackend::Commands() const {
  std::vector<AudioCall> out;
  for (const auto& c : calls_)
    if (c.kind != AudioCallKind::Update) out.push_back(c);
  return out;
}

}  // namespace engine
