/*
 * Plays clips through OpenAL on numbered voices, with one device and context shared by the
 * backends. Play stops what the voice had, finds or fills the clip's buffer, takes an idle or new
 * source and records the pair in voices_; Stop puts the source back on the idle list. A voice
 * whose sound ends by itself keeps its source until Stop or another Play on that voice. Buffers of
 * vanished clips are freed only in Update, so it has to be called regularly.
 */
#include "app/OpenAlBackend.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <algorithm>
#include <cmath>
#include <mutex>

#include "engine/audio/AudioClip.h"
#include "engine/platform/Log.h"

namespace app {

using engine::Vector3;

// One device and context for the process; every backend (one per World) shares it.
class OpenAlDevice {
 public:
  static std::shared_ptr<OpenAlDevice> Get(std::string* error) {
    static std::mutex mutex;
    // Only a weak reference is kept, so the device closes with its last backend and a later call
    // opens it anew. The lock stops two threads from both finding it gone and opening it twice.
    static std::weak_ptr<OpenAlDevice> shared;
    std::lock_guard<std::mutex> lock(mutex);
    if (auto existing = shared.lock()) return existing;
    ALCdevice* device = alcOpenDevice(nullptr);
    if (!device) {
      if (error) *error = "no audio device could be opened";
      return nullptr;
    }
    ALCcontext* context = alcCreateContext(device, nullptr);
    if (!context || alcMakeContextCurrent(context) != ALC_TRUE) {
      if (context) alcDestroyContext(context);
      alcCloseDevice(device);
      if (error) *error = "the audio device has no usable context";
      return nullptr;
    }
    auto made = std::shared_ptr<OpenAlDevice>(new OpenAlDevice(device, context));
    // Sounds fade with distance gently enough that a whole island stays audible.
    alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
    shared = made;
    return made;
  }
  ~OpenAlDevice() {
    // A context has to be released before it is destroyed, and the device can close only once its
    // contexts are gone.
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(context_);
    alcCloseDevice(device_);
  }

 private:
  OpenAlDevice(ALCdevice* d, ALCcontext* c) : device_(d), context_(c) {}
  ALCdevice* device_;
  ALCcontext* context_;
};

namespace {
// At full rolloff the gain is 5 / distance: 1 up to 5 units, 0.5 at 10, about 0.08 at 60 and no
// lower beyond that.
constexpr float kReferenceDistance = 5.0f;
constexpr float kMaxDistance = 60.0f;

Vector3 ToAl(const Vector3& v) { return {v.x, v.y, -v.z}; }
}  // namespace

std::unique_ptr<OpenAlBackend> OpenAlBackend::Open(std::string* error) {
  auto device = OpenAlDevice::Get(error);
  if (!device) return nullptr;
  return std::unique_ptr<OpenAlBackend>(new OpenAlBackend(std::move(device)));
}

std::unique_ptr<engine::AudioBackend> OpenAlBackend::Create() {
  std::string error;
  if (auto backend = Open(&error)) return backend;
  engine::Log::Info("Audio: " + error + "; playing silently");
  return std::make_unique<engine::NullAudioBackend>();
}

OpenAlBackend::OpenAlBackend(std::shared_ptr<OpenAlDevice> device) : device_(std::move(device)) {}

OpenAlBackend::~OpenAlBackend() {
  // OpenAL refuses to delete a buffer that a source still holds, so sources are stopped, detached
  // and deleted first. The context is still there because device_ is destroyed only after this
  // body.
  for (auto& [id, v] : voices_) ReleaseSource(v.source);
  voices_.clear();
  for (unsigned s : idleSources_) alDeleteSources(1, &s);
  for (auto& [id, b] : buffers_) alDeleteBuffers(1, &b.id);
}

// Returns 0 when OpenAL rejects the data; nothing is cached then, so the next Play of the clip
// tries again.
unsigned OpenAlBackend::BufferFor(const engine::AudioClip& clip) {
  auto it = buffers_.find(clip.instanceId());
  if (it != buffers_.end()) return it->second.id;
  std::vector<int16_t> pcm(clip.samples().size());
  std::transform(clip.samples().begin(), clip.samples().end(), pcm.begin(), [](float s) {
    // clamp would let NaN through, and lround has no defined result for it, so non-finite samples
    // become silence. A sample of 0.5 becomes 16384.
    const float v = std::isfinite(s) ? std::clamp(s, -1.0f, 1.0f) : 0.0f;
    return static_cast<int16_t>(std::lround(v * 32767.0f));
  });
  // Clears any older error, so the check below speaks for these calls alone.
  alGetError();
  ALuint id = 0;
  alGenBuffers(1, &id);
  alBufferData(id, AL_FORMAT_MONO16, pcm.data(), static_cast<ALsizei>(pcm.size() * sizeof(int16_t)),
               clip.frequency());
  if (alGetError() != AL_NO_ERROR) {
    alDeleteBuffers(1, &id);
    return 0;
  }
  // Holding the control record lets Update learn that the clip is gone without touching the clip
  // itself.
  buffers_[clip.instanceId()] = Buffer{id, clip.control()};
  return id;
}

unsigned OpenAlBackend::TakeSource() {
  if (!idleSources_.empty()) {
    const unsigned s = idleSources_.back();
    idleSources_.pop_back();
    return s;
  }
  alGetError();
  ALuint s = 0;
  alGenSources(1, &s);
  if (alGetError() != AL_NO_ERROR) {
    // Every hardware voice is busy: this sound is skipped rather than cutting another one off.
    if (!warnedSources_) engine::Log::Warning("Audio: out of voices; some sounds are skipped");
    warnedSources_ = true;
    return 0;
  }
  return s;
}

// The source is stopped before its buffer is detached, as OpenAL won't change the buffer of a
// playing source. Gain, pitch and the rest stay as they were, so Play has to set each of them
// again.
void OpenAlBackend::ReleaseSource(unsigned source) {
  alSourceStop(source);
  alSourcei(source, AL_BUFFER, 0);
  idleSources_.push_back(source);
}

void OpenAlBackend::Play(int voice, const engine::AudioClip& clip, float volume, float pitch, bool loop,
                         const Vector3& position, float spatialBlend) {
  // This comes before the checks, so the voice falls silent even if the new sound can't start, and
  // its old source is free for this call to reuse.
  Stop(voice);
  if (clip.samples().empty()) return;
  const unsigned buffer = BufferFor(clip);
  if (!buffer) return;
  const unsigned source = TakeSource();
  if (!source) return;
  Voice v{source, buffer, spatialBlend > 0.0f};
  alSourcei(source, AL_BUFFER, static_cast<ALint>(buffer));
  alSourcef(source, AL_GAIN, std::max(0.0f, volume));
  // OpenAL wants a pitch above zero, hence the small floor.
  alSourcef(source, AL_PITCH, std::max(0.01f, pitch));
  alSourcei(source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
  // A flat sound plays at the listener; a placed one fades with distance as far as it is placed.
  alSourcei(source, AL_SOURCE_RELATIVE, v.spatial ? AL_FALSE : AL_TRUE);
  // The blend scales the rolloff: at 10 units a blend of 0.5 gives 5 / (5 + 0.5 * 5), a gain of
  // about 0.67 instead of 0.5.
  alSourcef(source, AL_ROLLOFF_FACTOR, v.spatial ? std::clamp(spatialBlend, 0.0f, 1.0f) : 0.0f);
  alSourcef(source, AL_REFERENCE_DISTANCE, kReferenceDistance);
  alSourcef(source, AL_MAX_DISTANCE, kMaxDistance);
  const Vector3 p = v.spatial ? ToAl(position) : Vector3(0.0f);
  alSource3f(source, AL_POSITION, p.x, p.y, p.z);
  if (paused_) {
    v.held = true;  // starts when the game carries on
  } else {
    alSourcePlay(source);
  }
  voices_[voice] = v;
}

void OpenAlBackend::Stop(int voice) {
  auto it = voices_.find(voice);
  if (it == voices_.end()) return;
  ReleaseSource(it->second.source);
  voices_.erase(it);
}

void OpenAlBackend::SetVolume(int voice, float volume) {
  if (auto it = voices_.find(voice); it != voices_.end()) alSourcef(it->second.source, AL_GAIN, std::max(0.0f, volume));
}

void OpenAlBackend::SetPitch(int voice, float pitch) {
  if (auto it = voices_.find(voice); it != voices_.end()) alSourcef(it->second.source, AL_PITCH, std::max(0.01f, pitch));
}

void OpenAlBackend::SetPosition(int voice, const Vector3& position) {
  auto it = voices_.find(voice);
  // A flat voice is listener-relative, so a world position would be taken as an offset from the
  // listener.
  if (it == voices_.end() || !it->second.spatial) return;
  const Vector3 p = ToAl(position);
  alSource3f(it->second.source, AL_POSITION, p.x, p.y, p.z);
}

void OpenAlBackend::SetListener(const Vector3& position, const engine::Quaternion& rotation, float masterVolume) {
  const Vector3 p = ToAl(position);
  // Forward is +z here, so an unrotated listener yields (0, 0, -1) with up (0, 1, 0), which is
  // OpenAL's default orientation.
  const Vector3 at = ToAl(rotation * Vector3(0, 0, 1));
  const Vector3 up = ToAl(rotation * Vector3(0, 1, 0));
  const float orientation[6] = {at.x, at.y, at.z, up.x, up.y, up.z};
  alListener3f(AL_POSITION, p.x, p.y, p.z);
  alListenerfv(AL_ORIENTATION, orientation);
  alListenerf(AL_GAIN, std::max(0.0f, masterVolume));
}

void OpenAlBackend::SetPaused(bool paused) {
  if (paused == paused_) return;
  paused_ = paused;
  for (auto& [id, v] : voices_) {
    if (paused) {
      ALint state = 0;
      alGetSourcei(v.source, AL_SOURCE_STATE, &state);
      // Only voices that are really playing are held. One that had already finished would start
      // again from the beginning on resume.
      if (state == AL_PLAYING) {
        alSourcePause(v.source);
        v.held = true;
      }
    } else if (v.held) {
      alSourcePlay(v.source);
      v.held = false;
    }
  }
}

void OpenAlBackend::Update() {
  // Buffers of clips that are gone are freed once no voice plays them.
  for (auto it = buffers_.begin(); it != buffers_.end();) {
    const bool gone = !it->second.clip || !it->second.clip->object;
    const unsigned id = it->second.id;
    // A voice that has finished but was not stopped still counts, because its source keeps the
    // buffer attached.
    const bool inUse = std::any_of(voices_.begin(), voices_.end(), [&](const auto& v) { return v.second.buffer == id; });
    if (gone && !inUse) {
      alDeleteBuffers(1, &it->second.id);
      it = buffers_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace app
