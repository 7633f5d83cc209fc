/*
 * Keeps the list of sounding voices and passes each change on to the backend by voice id.
 * StartVoice appends a voice; EndVoice removes one when its clip has run out, its source or clip
 * is gone, or StopVoices asks. BeginFrame works out the end of a clip from its own clock, not from
 * the backend, and then destroys the objects of sources that were waiting for silence. EndFrame
 * sends positions and the listener only when they differ from what was last sent.
 */
#include "engine/audio/AudioSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/run/Time.h"

namespace engine {

namespace {
// Frame times add up in floats; a clip that has run to within this of its end has ended.
constexpr double kEndTolerance = 1e-5;
}  // namespace

AudioSystem::AudioSystem(World& world) : world_(world), backend_(std::make_unique<NullAudioBackend>()) {}
AudioSystem::~AudioSystem() = default;

void AudioSystem::SetBackend(std::unique_ptr<AudioBackend> backend) {
  // backend_ is never left null, so the other methods call it unchecked.
  backend_ = backend ? std::move(backend) : std::make_unique<NullAudioBackend>();
  listenerSent_ = false;
}

RecordingAudioBackend& AudioSystem::UseRecordingBackend() {
  auto recording = std::make_unique<RecordingAudioBackend>();
  // Taken before the move: ownership changes hands but the object stays put, so the reference
  // holds until the backend is replaced.
  RecordingAudioBackend& r = *recording;
  SetBackend(std::move(recording));
  return r;
}

float AudioSystem::VolumeOf(const Voice& v) const {
  const AudioSource* s = v.source.get();
  // Mute is only a volume of 0, so a muted voice keeps advancing and ends on time.
  if (!s || s->mute()) return 0.0f;
  return s->volume() * v.volumeScale;
}

int AudioSystem::StartVoice(AudioSource& source, AudioClip& clip, float volumeScale, bool loop, bool oneShot) {
  const float pitch = std::abs(source.pitch());
  // Leaves before an id is used up. Ids start at 1, so 0 cannot be mistaken for a voice.
  if (clip.samples().empty() || pitch < AudioSource::kMinPitch) return 0;
  Voice v;
  v.id = nextVoice_++;
  v.source = Ref<AudioSource>(source);
  v.clip = Ref<AudioClip>(clip);
  v.volumeScale = volumeScale;
  v.loop = loop;
  v.oneShot = oneShot;
  v.lastPosition = source.transform().position();
  voices_.push_back(v);
  backend_->Play(v.id, clip, VolumeOf(v), pitch, loop, v.lastPosition, source.spatialBlend);
  return v.id;
}

void AudioSystem::EndVoice(size_t index) {
  // Copied first, because the erase destroys the voice that holds it.
  const int id = voices_[index].id;
  voices_.erase(voices_.begin() + static_cast<std::ptrdiff_t>(index));
  backend_->Stop(id);
}

void AudioSystem::StopVoices(const AudioSource& source, bool mainOnly) {
  // Runs backwards because EndVoice erases: only voices already visited shift down.
  for (size_t i = voices_.size(); i-- > 0;) {
    const Voice& v = voices_[i];
    if (v.source.get() == &source && (!mainOnly || !v.oneShot)) EndVoice(i);
  }
}

bool AudioSystem::HasVoices(const AudioSource& source) const {
  for (const Voice& v : voices_)
    if (v.source.get() == &source) return true;
  return false;
}

float AudioSystem::MainVoiceTime(const AudioSource& source) const {
  for (const Voice& v : voices_)
    if (v.source.get() == &source && !v.oneShot) return static_cast<float>(v.time);
  return 0.0f;
}

void AudioSystem::SourceChanged(const AudioSource& source) {
  for (const Voice& v : voices_) {
    if (v.source.get() != &source) continue;
    backend_->SetVolume(v.id, VolumeOf(v));
    backend_->SetPitch(v.id, std::abs(source.pitch()));
  }
}

void AudioSystem::DestroyWhenDone(AudioSource& source) { destroyWhenDone_.push_back(Ref<AudioSource>(source)); }

void AudioSystem::BeginFrame() {
  const double dt = Time::unscaledDeltaTime;
  for (size_t i = voices_.size(); i-- > 0;) {
    Voice& v = voices_[i];
    const AudioSource* source = v.source.get();
    const AudioClip* clip = v.clip.get();
    if (!source || !clip) {
      EndVoice(i);
      continue;
    }
    const double length = clip->length();
    // Pitch scales the clock: at pitch -2 a 0.016 s frame moves the voice on by 0.032 s.
    v.time += dt * std::abs(source->pitch());
    if (v.loop) {
      // Keeps the overshoot: 1.52 s into a 1.5 s clip becomes 0.02 s.
      v.time = std::fmod(v.time, length);
    } else if (v.time >= length - kEndTolerance) {
      EndVoice(i);
    }
  }
  // Comes after the voices have advanced, so a source whose last voice has just ended is destroyed
  // in the same frame. Entries whose source is already gone are simply dropped.
  for (size_t i = destroyWhenDone_.size(); i-- > 0;) {
    AudioSource* s = destroyWhenDone_[i].get();
    if (s && HasVoices(*s)) continue;
    if (s) world_.Destroy(&s->sceneObject());
    destroyWhenDone_.erase(destroyWhenDone_.begin() + static_cast<std::ptrdiff_t>(i));
  }
}

void AudioSystem::EndFrame() {
  if (!listeners_.empty()) {
    // With several listeners, the one registered earliest is heard.
    const Transform& t = listeners_.front()->transform();
    const Vector3 p = t.position();
    const Quaternion q = t.rotation();
    if (!listenerSent_ || p != listenerPosition_ || q != listenerRotation_ || AudioListener::volume != listenerVolume_) {
      listenerPosition_ = p;
      listenerRotation_ = q;
      listenerVolume_ = AudioListener::volume;
      listenerSent_ = true;
      backend_->SetListener(p, q, listenerVolume_);
    }
  }
  for (Voice& v : voices_) {
    const AudioSource* s = v.source.get();
    // lastPosition is left alone here, so a move made while the blend was 0 is sent once it rises.
    if (!s || s->spatialBlend <= 0.0f) continue;
    const Vector3 p = s->transform().position();
    if (p == v.lastPosition) continue;
    v.lastPosition = p;
    backend_->SetPosition(v.id, p);
  }
  backend_->Update();
}

void AudioSystem::OnWorldTeardown() {
  for (const Voice& v : voices_) backend_->Stop(v.id);
  voices_.clear();
  destroyWhenDone_.clear();
  listeners_.clear();
}

void AudioSystem::AddListener(AudioListener& l) {
  if (std::find(listeners_.begin(), listeners_.end(), &l) == listeners_.end()) listeners_.push_back(&l);
  listenerSent_ = false;
}

void AudioSystem::RemoveListener(AudioListener& l) {
  listeners_.erase(std::remove(listeners_.begin(), listeners_.end(), &l), listeners_.end());
  // Makes the next EndFrame send whichever listener is now first, even if its values match the
  // last ones sent.
  listenerSent_ = false;
}

}  // namespace engine
