// Clips: synthesised from a description, decoded from WAV (and refused when they are not
// 16-bit PCM), and loaded as assets with the problems reported against the file.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "engine/audio/AudioClip.h"
#include "engine/audio/WavReader.h"
#include "engine/content/AssetDatabase.h"
#include "support/AssetFolder.h"
#include "support/TestWorld.h"

using namespace engine;

namespace {

// Assembles WAV files byte by byte in memory, so a test can alter a single header property and
// check how the decoder answers. A WavSpec and a list of samples go into MakeWav; its bytes then
// go straight to WavReader::Decode, or into a folder from which the asset database loads them by
// way of a JSON description. The synth tests need no files and compare rendered values with ones
// worked out by hand. Asset tests must write their files before the Load that reads them.
struct WavSpec {
  uint16_t format = 1;
  uint16_t channels = 1;
  uint32_t rate = 44100;
  uint16_t bits = 16;
  bool withFormat = true;
  bool withData = true;
  bool dataFirst = false;
};

// Writes the low byte first, as RIFF requires, whatever the byte order of the host: 0xAC44 becomes
// 44 AC.
void Put16(std::vector<uint8_t>& out, uint16_t v) {
  out.push_back(static_cast<uint8_t>(v & 0xFF));
  out.push_back(static_cast<uint8_t>(v >> 8));
}
void Put32(std::vector<uint8_t>& out, uint32_t v) {
  Put16(out, static_cast<uint16_t>(v & 0xFFFF));
  Put16(out, static_cast<uint16_t>(v >> 16));
}
// Copies exactly four characters and no terminator, so shorter tags need padding, as the space in
// "fmt " does.
void PutTag(std::vector<uint8_t>& out, const char* tag) { out.insert(out.end(), tag, tag + 4); }

// Samples are always written as 16-bit values; s.bits changes only the header. The refusal tests
// need no more, because they expect the header to be turned down.
std::vector<uint8_t> MakeWav(const WavSpec& s, const std::vector<int16_t>& samples) {
  std::vector<uint8_t> fmt, data, out;
  PutTag(fmt, "fmt ");
  Put32(fmt, 16);
  Put16(fmt, s.format);
  Put16(fmt, s.channels);
  Put32(fmt, s.rate);
  // Bytes per second: 22050 Hz stereo at 16 bits gives 22050 * 2 * 16 / 8 = 88200.
  Put32(fmt, s.rate * s.channels * s.bits / 8);
  Put16(fmt, static_cast<uint16_t>(s.channels * s.bits / 8));
  Put16(fmt, s.bits);
  PutTag(data, "data");
  Put32(data, static_cast<uint32_t>(samples.size() * 2));
  for (int16_t v : samples) Put16(data, static_cast<uint16_t>(v));
  std::vector<uint8_t> body;
  PutTag(body, "WAVE");
  // An unrelated chunk first: readers must step over chunks they do not know.
  PutTag(body, "LIST");
  // The size is odd on purpose: RIFF pads a chunk to an even length without counting the pad byte,
  // so a reader that steps by 3 would land on the zero and misread the next tag.
  Put32(body, 3);
  body.insert(body.end(), {'a', 'b', 'c', 0});
  if (s.dataFirst && s.withData) body.insert(body.end(), data.begin(), data.end());
  if (s.withFormat) body.insert(body.end(), fmt.begin(), fmt.end());
  if (!s.dataFirst && s.withData) body.insert(body.end(), data.begin(), data.end());
  PutTag(out, "RIFF");
  Put32(out, static_cast<uint32_t>(body.size()));
  out.insert(out.end(), body.begin(), body.end());
  return out;
}

using test::AssetFolder;

TEST(AudioClipSynth, RendersTheDescribedSound) {
  SynthDescription d;
  d.wave = SynthWave::Square;
  d.frequency = 100.0f;
  d.duration = 0.25f;
  d.volume = 0.5f;
  // With no attack, decay or release and full sustain the level stays flat, so each sample is plus
  // or minus the volume.
  d.envelope = {0.0f, 0.0f, 1.0f, 0.0f};
  auto clip = AudioClip::Synthesize("beep", d);
  ASSERT_EQ(clip->sampleCount(), 11025);
  EXPECT_FLOAT_EQ(clip->length(), 0.25f);
  int signChanges = 0;
  for (size_t i = 1; i < clip->samples().size(); ++i) {
    EXPECT_NEAR(std::abs(clip->samples()[i]), 0.5f, 1e-6f);
    signChanges += (clip->samples()[i] > 0) != (clip->samples()[i - 1] > 0);
  }
  // 25 cycles in a quarter second give 50 flips; the margin of one allows for a flip on the edge.
  EXPECT_NEAR(signChanges, 2 * 100 * 0.25, 1) << "two flips per cycle";
}

TEST(AudioClipSynth, EnvelopeShapesTheLevel) {
  // Attack, decay, sustain level and release. Over one second the level rises to 1 at 0.1, falls
  // to 0.5 at 0.2, holds until 0.8 and reaches 0 at 1.0.
  const SynthEnvelope e{0.1f, 0.1f, 0.5f, 0.2f};
  EXPECT_FLOAT_EQ(AudioSynth::EnvelopeAt(e, 0.0f, 1.0f), 0.0f);
  EXPECT_FLOAT_EQ(AudioSynth::EnvelopeAt(e, 0.05f, 1.0f), 0.5f);
  EXPECT_FLOAT_EQ(AudioSynth::EnvelopeAt(e, 0.1f, 1.0f), 1.0f);
  EXPECT_FLOAT_EQ(AudioSynth::EnvelopeAt(e, 0.15f, 1.0f), 0.75f);
  EXPECT_FLOAT_EQ(AudioSynth::EnvelopeAt(e, 0.5f, 1.0f), 0.5f);
  EXPECT_NEAR(AudioSynth::EnvelopeAt(e, 0.9f, 1.0f), 0.25f, 1e-6f);
  EXPECT_FLOAT_EQ(AudioSynth::EnvelopeAt(e, 1.0f, 1.0f), 0.0f);
}

TEST(AudioClipSynth, NoiseIsTheSameForTheSameSeed) {
  SynthDescription d;
  d.wave = SynthWave::Noise;
  d.duration = 0.01f;
  const auto a = AudioSynth::Render(d, 44100);
  EXPECT_EQ(a, AudioSynth::Render(d, 44100));
  d.seed = 2;
  EXPECT_NE(a, AudioSynth::Render(d, 44100));
}

TEST(AudioClipWav, DecodesStereoToMonoAndResamples) {
  WavSpec s;
  s.channels = 2;
  s.rate = 22050;
  // Left and right of each frame average to the mono sample.
  const std::vector<int16_t> frames = {16384, 0, -32768, -32768, 8192, 8192, 0, 32767};
  WavData wav;
  std::string error;
  ASSERT_TRUE(WavReader::Decode(MakeWav(s, frames), wav, error)) << error;
  EXPECT_EQ(wav.sampleRate, 22050);
  EXPECT_EQ(wav.channels, 2);
  ASSERT_EQ(wav.mono.size(), 4u);
  EXPECT_FLOAT_EQ(wav.mono[0], 0.25f);
  EXPECT_FLOAT_EQ(wav.mono[1], -1.0f);
  EXPECT_FLOAT_EQ(wav.mono[2], 0.25f);
  // Doubling the rate makes output i read source position i / 2, so up[3] lies at 1.5, between the
  // second and third samples.
  const auto up = WavReader::Resample(wav.mono, 22050, 44100);
  ASSERT_EQ(up.size(), 8u);
  EXPECT_FLOAT_EQ(up[2], -1.0f);
  EXPECT_FLOAT_EQ(up[3], -0.375f) << "halfway between -1 and 0.25";
}

struct BadWav {
  const char* name;
  std::vector<uint8_t> bytes;
  const char* reason;
};

TEST(AudioClipWav, RefusesWhatIsNotSixteenBitPcm) {
  // Starts from a valid file and changes one thing, so that each case has a single cause for
  // refusal.
  auto with = [](auto change) {
    WavSpec s;
    change(s);
    return MakeWav(s, {1, 2, 3, 4});
  };
  std::vector<uint8_t> notRiff = with([](WavSpec&) {});
  std::memcpy(notRiff.data(), "RIFX", 4);
  std::vector<uint8_t> notWave = with([](WavSpec&) {});
  std::memcpy(notWave.data() + 8, "AVI ", 4);
  // "no format" and "data first" share a reason, because in both the samples are reached before
  // any format is known.
  const std::vector<BadWav> cases = {
      {"empty", {}, "RIFF header"},
      {"not RIFF", notRiff, "RIFF header"},
      {"not WAVE", notWave, "not WAVE"},
      {"float samples", with([](WavSpec& s) { s.format = 3; }), "format 3"},
      {"8-bit", with([](WavSpec& s) { s.bits = 8; }), "8-bit"},
      {"24-bit", with([](WavSpec& s) { s.bits = 24; }), "24-bit"},
      {"six channels", with([](WavSpec& s) { s.channels = 6; }), "channel count 6"},
      {"no format", with([](WavSpec& s) { s.withFormat = false; }), "before the format chunk"},
      {"no data", with([](WavSpec& s) { s.withData = false; }), "no sample data"},
      {"data first", with([](WavSpec& s) { s.dataFirst = true; }), "before the format chunk"},
  };
  for (const BadWav& c : cases) {
    SCOPED_TRACE(c.name);
    WavData wav;
    std::string error;
    EXPECT_FALSE(WavReader::Decode(c.bytes, wav, error));
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
  }
}

TEST(AudioClipWav, TruncatedDataReadsWhatIsThere) {
  // Four samples take 8 bytes and 5 remain: two whole samples and an odd byte, which is dropped.
  // The chunk size still claims 8.
  std::vector<uint8_t> bytes = MakeWav(WavSpec{}, {100, 200, 300, 400});
  bytes.resize(bytes.size() - 3);  // one and a half samples missing
  WavData wav;
  std::string error;
  ASSERT_TRUE(WavReader::Decode(bytes, wav, error)) << error;
  EXPECT_EQ(wav.mono.size(), 2u);
}

// The world is made by the first Load and kept for later ones. tw is declared after folder, so it
// is destroyed first, while the folder object still exists.
class AudioClipAssetTest : public ::testing::Test {
 protected:
  Asset* Load(const std::string& path) {
    if (!tw) {
      test::TestWorldOptions o;
      o.assetRoot = folder.root.string();
      tw = std::make_unique<test::TestWorld>(std::move(o));
    }
    // Drops what an earlier Load reported, so the list describes only this one.
    problems.clear();
    return (*tw)->assets().LoadAsset(path, &problems);
  }
  std::string Problems() const { return FormatErrors(problems); }
  AssetFolder folder;
  std::unique_ptr<test::TestWorld> tw;
  std::vector<ContentError> problems;
};

TEST_F(AudioClipAssetTest, SynthAndWavClipsLoad) {
  folder.Write("sounds/Blip.json",
               R"({"type": "AudioClip", "synth": {"wave": "saw", "frequency": 880, "duration": 0.1,
                   "envelope": {"attack": 0.01, "release": 0.02}, "sweep": -2000}})");
  std::vector<int16_t> half(22050, 1000);
  folder.Write("sounds/Hit.wav", MakeWav(WavSpec{1, 1, 22050, 16}, half));
  folder.Write("sounds/Hit.json", R"({"type": "AudioClip", "file": "sounds/Hit.wav"})");
  auto* blip = dynamic_cast<AudioClip*>(Load("sounds/Blip"));
  ASSERT_NE(blip, nullptr) << Problems();
  EXPECT_EQ(blip->sampleCount(), 4410);
  EXPECT_TRUE(blip->synthesised());
  auto* hit = dynamic_cast<AudioClip*>(Load("sounds/Hit"));
  ASSERT_NE(hit, nullptr) << Problems();
  EXPECT_NEAR(hit->length(), 1.0f, 1e-4f) << "22050 samples at 22050 Hz last a second";
  // The file's 22050 Hz samples are resampled on load, so the clip does not report the file's
  // rate.
  EXPECT_EQ(hit->frequency(), 44100);
}

TEST_F(AudioClipAssetTest, ProblemsNameTheFileAndTheReason) {
  folder.Write("sounds/bad.wav", MakeWav(WavSpec{1, 1, 44100, 8}, {1, 2}));
  struct Case {
    const char* name;
    const char* json;
    const char* reason;
  };
  const std::vector<Case> cases = {
      {"Eight", R"({"type": "AudioClip", "file": "sounds/bad.wav"})", "8-bit"},
      {"Missing", R"({"type": "AudioClip", "file": "sounds/none.wav"})", "file not found"},
      {"Escape", R"({"type": "AudioClip", "file": "../outside.wav"})", "leaves the assets folder"},
      {"NotWav", R"({"type": "AudioClip", "file": "sounds/bad.mp3"})", ".wav"},
      {"Both", R"({"type": "AudioClip", "file": "sounds/bad.wav", "synth": {"frequency": 440}})", "not both"},
      {"Silly", R"({"type": "AudioClip", "synth": {"frequency": 0}})", "frequency"},
      {"Endless", R"({"type": "AudioClip", "synth": {"duration": 3600}})", "duration"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    folder.Write(std::string("sounds/") + c.name + ".json", c.json);
    EXPECT_EQ(Load(std::string("sounds/") + c.name), nullptr);
    ASSERT_FALSE(problems.empty());
    // The JSON that describes the clip is blamed, even when the fault lies in the WAV it names.
    EXPECT_EQ(problems[0].file, std::string("sounds/") + c.name + ".json");
    EXPECT_NE(Problems().find(c.reason), std::string::npos) << Problems();
  }
}

}  // namespace
