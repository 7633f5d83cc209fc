/*
 * Turns a clip's data fields into samples along one of two exclusive routes. A synth description
 * is checked and stored while the fields are read, then rendered in OnLoaded. A file path is
 * checked at once, but the file is read in a deferred step that also converts it to the clip's
 * sample rate. Create and Synthesize fill the samples directly and do not rely on OnLoaded.
 */
#include "engine/audio/AudioClip.h"

#include <filesystem>

#include "engine/audio/WavReader.h"
#include "engine/core/World.h"
#include "engine/platform/Log.h"
#include "engine/content/AssetDatabase.h"
#include "engine/reflect/Reflect.h"

namespace engine {

namespace {

void DeclareSynthField(TypeBuilder<AudioClip>& t) {
  FieldInfo f;
  f.name = "synth";
  f.kind = "SynthDescription";
  // The description is checked here because Render returns no samples for a bad one, which would
  // load as a silent clip with no error.
  f.read = [](void* obj, const Json& j, LoadContext& ctx) {
    SynthDescription d;
    if (!Codec<SynthDescription>::Read(d, j, ctx)) return false;
    if (const std::string problem = d.Problem(); !problem.empty()) {
      ctx.Error(problem);
      return false;
    }
    SelfOf<AudioClip>(obj)->SetSynth(d);
    return true;
  };
  f.write = [](const void* obj, SaveContext& ctx) {
    const AudioClip* clip = SelfOf<AudioClip>(obj);
    return clip->synthesised() ? Codec<SynthDescription>::Write(clip->synth(), ctx) : Json(nullptr);
  };
  t.info().fields.push_back(std::move(f));
}

// The file is read once every field is in, so a clip that also names a synth is refused.
void DeclareFileField(TypeBuilder<AudioClip>& t) {
  FieldInfo f;
  f.name = "file";
  f.kind = "string";
  f.read = [](void* obj, const Json& j, LoadContext& ctx) {
    std::string path;
    if (!Codec<std::string>::Read(path, j, ctx)) return false;
    AudioClip* clip = SelfOf<AudioClip>(obj);
    // Stored before the checks, so that OnLoaded does not take a clip whose file was refused for
    // one that names no source.
    clip->SetFile(path);
    if (path.empty()) return true;
    // The comparison is case-sensitive, so "Hit.WAV" is refused.
    if (std::filesystem::path(path).extension() != ".wav") {
      ctx.Error("a sound file is a .wav file, not '" + path + "'");
      return false;
    }
    // The path is captured by copy because the local is gone when this step runs. The clip is
    // captured as a bare pointer and has to live until then.
    ctx.Defer([clip, path](LoadContext& c) {
      if (clip->synthesised()) {
        c.Error("a clip is either synthesised (\"synth\") or read from a file (\"file\"), not both");
        return;
      }
      // Without a world there is no assets folder to resolve against; the empty result then ends
      // in the same error as a path outside the folder.
      const std::string full = c.world() ? c.world()->assets().Resolve(path) : std::string();
      if (full.empty()) {
        c.Error("sound path '" + path + "' leaves the assets folder");
        return;
      }
      WavData wav;
      std::string error;
      if (!WavReader::ReadFile(full, wav, error)) {
        c.Error("'" + path + "': " + error);
        return;
      }
      clip->SetSamples(WavReader::Resample(wav.mono, wav.sampleRate, AudioClip::kSampleRate));
    });
    return true;
  };
  f.write = [](const void* obj, SaveContext&) { return Json(SelfOf<AudioClip>(obj)->file()); };
  t.info().fields.push_back(std::move(f));
}

}  // namespace

// The numbers follow the declaration order of SynthWave, so reordering the enum means changing
// them here too.
REFLECT_ENUM(SynthWave, {"sine", 0}, {"square", 1}, {"saw", 2}, {"triangle", 3}, {"noise", 4});
REFLECT_TYPE(SynthEnvelope, void) {
  t.field("attack", &SynthEnvelope::attack);
  t.field("decay", &SynthEnvelope::decay);
  t.field("sustain", &SynthEnvelope::sustain);
  t.field("release", &SynthEnvelope::release);
}
REFLECT_TYPE(SynthDescription, void) {
  t.field("wave", &SynthDescription::wave);
  t.field("frequency", &SynthDescription::frequency);
  t.field("duration", &SynthDescription::duration);
  t.field("volume", &SynthDescription::volume);
  t.field("envelope", &SynthDescription::envelope);
  t.field("sweep", &SynthDescription::sweep);
  t.field("seed", &SynthDescription::seed);
}
REFLECT_TYPE(AudioClip, Asset) {
  DeclareSynthField(t);
  DeclareFileField(t);
}

AudioClip::AudioClip() { setType(&TypeOf<AudioClip>()); }

void AudioClip::SetSynth(const SynthDescription& d) {
  synth_ = d;
  hasSynth_ = true;
}

void AudioClip::OnLoaded() {
  if (hasSynth_) {
    samples_ = AudioSynth::Render(synth_, kSampleRate);
  } else if (file_.empty()) {
    Log::Warning("Audio clip '" + assetPath() + "' names neither a \"synth\" nor a \"file\"; it is silent");
  }
}

std::unique_ptr<AudioClip> AudioClip::Create(std::string name, std::vector<float> samples) {
  auto clip = std::make_unique<AudioClip>();
  clip->SetIdentity("", std::move(name));
  clip->samples_ = std::move(samples);
  return clip;
}

// Storing the description after rendering makes the clip count as synthesised, so it is written
// back as a synth. A description that has a Problem gives a clip without samples.
std::unique_ptr<AudioClip> AudioClip::Synthesize(std::string name, const SynthDescription& description) {
  auto clip = Create(std::move(name), AudioSynth::Render(description, kSampleRate));
  clip->SetSynth(description);
  return clip;
}

}  // namespace engine
