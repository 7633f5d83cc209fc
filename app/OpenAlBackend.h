#pragma once
// Sound through OpenAL Soft: one buffer per clip (made on first play, kept while the clip lives),
// one source per voice with its gain, pitch, loop and place. Our world is left-handed and OpenAL's
// right-handed, so z is mirrored on the way in to keep left and right where they belong.
// When no device opens, Create() hands back the silent backend and the game runs on mute.
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace engine {
struct ObjectControl;
}

namespace app {

class OpenAlDevice;

class OpenAlBackend : public engine::AudioBackend {
 public:
  // Null (and the reason in `error`) when no audio device can be opened.
  static std::unique_ptr<OpenAlBackend> Open(std::string* error);
  // OpenAL when it works, else the silent backend.
  static std::unique_ptr<engine::AudioBackend> Create();

  ~OpenAlBackend() override;

  void Play(int voice, const engine::AudioClip& clip, float volume, float pitch, bool loop,
            const engine::Vector3& position, float spatialBlend) override;
  void Stop(int voice) override;
  void SetVolume(int voice, float volume) override;
  void SetPitch(int voice, float pitch) override;
  void SetPosition(int voice, const engine::Vector3& position) override;
  void SetListener(const engine::Vector3& position, const engine::Quaternion& rotation, float masterVolume) override;
  void Update() override;

  // Holds every sound where it is (the game is paused) or lets the held ones carry on.
  void SetPaused(bool paused);

  size_t voiceCount() const { return voices_.size(); }
  size_t bufferCount() const { return buffers_.size(); }

 private:
  explicit OpenAlBackend(std::shared_ptr<OpenAlDevice> device);
  struct Buffer {
    unsigned id = 0;
    std::shared_ptr<engine::ObjectControl> clip;  // tells when the clip is gone
  };
  struct Voice {
    unsigned source = 0;
    unsigned buffer = 0;
    bool spatial = false;
    bool held = false;  // paused by SetPaused, to be resumed
  };
  unsigned BufferFor(const engine::AudioClip& clip);
  unsigned TakeSource();
  void ReleaseSource(unsigned source);

  std::shared_ptr<OpenAlDevice> device_;
  std::unordered_map<uint64_t, Buffer> buffers_;  // by clip instance id
  std::unordered_map<int, Voice> voices_;
  std::vector<unsigned> idleSources_;
  bool warnedSources_ = false;
  bool paused_ = false;
};

}  // namespace app
