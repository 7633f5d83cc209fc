// Sources and the backend: how long a clip sounds at a pitch, the calls the backend receives
// in order, one-shots, restarts, disabling, spatial updates and throwaway one-shot objects.
#include <gtest/gtest.h>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "support/TestWorld.h"

using namespace engine;

namespace {

// Plays sources in a test world and reads back the calls that a recording backend stored, to see
// what the audio system asked for. A test makes a source, starts it, steps the world and then
// looks at the calls or at the source's own state; clips advance only through those steps, at 60
// frames a second. The members are set up in declaration order, which puts tw before the backend
// that is taken from it.
class AudioSourceTest : public ::testing::Test {
 protected:
  AudioSourceTest()
      : backend(tw->GetSystem<AudioSystem>().UseRecordingBackend()),
        halfSecond(AudioClip::Create("Half", std::vector<float>(22050, 0.1f))),
        tick(AudioClip::Create("Tick", std::vector<float>(4410, 0.1f))) {}

  // The clip is set after AddComponent, so nothing sounds until a test calls Play, and the
  // recorded calls begin there.
  AudioSource& MakeSource(AudioClip* clip = nullptr) {
    auto& s = tw->CreateObject("Speaker").AddComponent<AudioSource>();
    s.clip = clip;
    return s;
  }
  // Frames until the source falls silent (at most `limit`).
  int FramesPlaying(AudioSource& s, int limit = 600) {
    int frames = 0;
    while (s.isPlaying() && frames < limit) {
      tw.Step(1);
      ++frames;
    }
    return frames;
  }

  test::TestWorld tw;
  RecordingAudioBackend& backend;
  std::unique_ptr<AudioClip> halfSecond;
  std::unique_ptr<AudioClip> tick;
};

TEST_F(AudioSourceTest, PlaysForTheClipLengthOverThePitch) {
  struct Case {
    float pitch;
    int frames;  // at 60 frames a second
  };
  // Frames are 0.5 s * 60 / |pitch|, so 0.5 gives 60, and -2 lasts as long as 2 because the sign
  // does not change the duration.
  for (const Case c : {Case{1.0f, 30}, Case{2.0f, 15}, Case{0.5f, 60}, Case{-2.0f, 15}}) {
    SCOPED_TRACE(c.pitch);
    AudioSource& s = MakeSource(halfSecond.get());
    s.setPitch(c.pitch);
    s.Play();
    EXPECT_TRUE(s.isPlaying());
    EXPECT_EQ(FramesPlaying(s), c.frames);
  }
}

TEST_F(AudioSourceTest, PitchChangedWhilePlayingIsFollowed) {
  AudioSource& s = MakeSource(halfSecond.get());
  s.Play();
  tw.Step(15);  // half the clip at pitch 1
  // A quarter second of clip is left; at pitch 0.5 it takes half a second, which is 30 frames.
  s.setPitch(0.5f);
  EXPECT_EQ(FramesPlaying(s), 30) << "the other half at half speed";
}

TEST_F(AudioSourceTest, BackendHearsEveryCallInOrder) {
  AudioSource& s = MakeSource(tick.get());
  s.setVolume(0.8f);
  s.setPitch(1.5f);
  // The setters before this reach the backend only inside the Play call. Afterwards each change
  // sends volume and pitch together, which explains the four calls that follow Play.
  s.Play();
  s.setVolume(0.4f);
  s.setMute(true);
  tw.Step(6);  // 0.1 s at pitch 1.5 lasts 4 frames
  using K = AudioCallKind;
  std::vector<K> kinds;
  for (const AudioCall& c : backend.calls()) kinds.push_back(c.kind);
  EXPECT_EQ(kinds, (std::vector<K>{K::Play, K::SetVolume, K::SetPitch, K::SetVolume, K::SetPitch, K::Update, K::Update,
                                   K::Update, K::Stop, K::Update, K::Update, K::Update}))
      << "the voice ends at the start of its fourth frame";
  const auto& calls = backend.calls();
  EXPECT_EQ(calls[0].clip, "Tick");
  EXPECT_FLOAT_EQ(calls[0].volume, 0.8f);
  EXPECT_FLOAT_EQ(calls[0].pitch, 1.5f);
  EXPECT_FALSE(calls[0].loop);
  EXPECT_FLOAT_EQ(calls[1].volume, 0.4f);
  EXPECT_FLOAT_EQ(calls[3].volume, 0.0f) << "muted";
  EXPECT_EQ(calls[8].voice, calls[0].voice);
  // The six Update calls, one for each step, are not counted as commands: 12 - 6 = 6.
  EXPECT_EQ(backend.Commands().size(), 6u);
}

TEST_F(AudioSourceTest, OneShotsLayerAndPlayRestartsOnlyTheMainClip) {
  AudioSource& s = MakeSource(halfSecond.get());
  s.Play();
  s.PlayOneShot(tick.get(), 0.5f);
  auto plays = backend.Calls(AudioCallKind::Play);
  ASSERT_EQ(plays.size(), 2u);
  EXPECT_FLOAT_EQ(plays[1].volume, 0.5f);
  tw.Step(3);
  s.Play();  // restart: the main voice stops and a new one starts, the one-shot goes on
  const auto stops = backend.Calls(AudioCallKind::Stop);
  ASSERT_EQ(stops.size(), 1u);
  EXPECT_EQ(stops[0].voice, plays[0].voice);
  // The tick has played 3 of its 6 frames, so it still sounds beside the new main voice.
  EXPECT_EQ(tw->GetSystem<AudioSystem>().voiceCount(), 2u);
  EXPECT_FLOAT_EQ(s.time(), 0.0f);
  s.Stop();
  EXPECT_FALSE(s.isPlaying()) << "Stop silences the one-shots too";
  EXPECT_EQ(tw->GetSystem<AudioSystem>().voiceCount(), 0u);
}

TEST_F(AudioSourceTest, LoopingClipPlaysUntilStoppedOrDisabled) {
  AudioSource& s = MakeSource(tick.get());
  s.loop = true;
  s.Play();
  // Ten times the clip's length, so time() stays below length() only if it wraps.
  tw.Advance(1.0f);
  EXPECT_TRUE(s.isPlaying());
  EXPECT_LT(s.time(), tick->length());
  s.setEnabled(false);
  EXPECT_FALSE(s.isPlaying());
  s.Play();
  EXPECT_FALSE(s.isPlaying()) << "a disabled source stays silent";
}

TEST_F(AudioSourceTest, PlayOnAwakeStartsWhenEnabled) {
  SceneObject& so = tw->CreateObject("Ambience");
  // Inactive while the clip is assigned, so that the source is enabled with a clip to play.
  so.SetActive(false);
  auto& s = so.AddComponent<AudioSource>();
  s.clip = halfSecond.get();
  EXPECT_FALSE(s.isPlaying());
  so.SetActive(true);
  EXPECT_TRUE(s.isPlaying());
}

TEST_F(AudioSourceTest, SpatialSoundsFollowTheirObject) {
  AudioSource& s = MakeSource(halfSecond.get());
  s.spatialBlend = 1.0f;
  s.Play();
  tw.Step(1);
  // The starting position went out with Play; later ones are sent only after a move.
  EXPECT_TRUE(backend.Calls(AudioCallKind::SetPosition).empty()) << "nothing moved";
  s.transform().setPosition(Vector3(3, 0, 4));
  tw.Step(1);
  const auto moves = backend.Calls(AudioCallKind::SetPosition);
  ASSERT_EQ(moves.size(), 1u);
  EXPECT_EQ(moves[0].position, Vector3(3, 0, 4));
}

TEST_F(AudioSourceTest, ListenerIsSentWhenItMoves) {
  SceneObject& cam = tw->CreateObject("Camera");
  cam.AddComponent<AudioListener>();
  tw.Step(2);
  // Two frames but one call: the listener is sent at first and then only on a change.
  EXPECT_EQ(backend.Calls(AudioCallKind::SetListener).size(), 1u);
  cam.transform().setPosition(Vector3(0, 5, 0));
  AudioListener::volume = 0.5f;
  tw.Step(1);
  const auto listener = backend.Calls(AudioCallKind::SetListener);
  ASSERT_EQ(listener.size(), 2u);
  EXPECT_EQ(listener[1].position, Vector3(0, 5, 0));
  EXPECT_FLOAT_EQ(listener[1].volume, 0.5f);
}

TEST_F(AudioSourceTest, ClipAtPointCleansUpAfterItself) {
  AudioSource* s = AudioSource::PlayClipAtPoint(tick.get(), Vector3(1, 2, 3), 0.7f, 2.0f);
  ASSERT_NE(s, nullptr);
  // A Ref turns null when its object is destroyed, so it can be tested later, when the raw pointer
  // s must no longer be used.
  Ref<SceneObject> holder(&s->sceneObject());
  const auto plays = backend.Calls(AudioCallKind::Play);
  ASSERT_EQ(plays.size(), 1u);
  EXPECT_EQ(plays[0].position, Vector3(1, 2, 3));
  EXPECT_FLOAT_EQ(plays[0].pitch, 2.0f);
  EXPECT_FLOAT_EQ(plays[0].spatialBlend, 1.0f);
  tw.Step(2);
  EXPECT_TRUE(holder);
  tw.Step(2);  // 0.1 s at pitch 2 is 3 frames
  EXPECT_FALSE(holder) << "destroyed once the sound ended";
}

TEST_F(AudioSourceTest, PitchNearZeroPlaysNothingAndLeavesNothingBehind) {
  // Float rounding leaves about -1.2e-7 here instead of 0. A tenth of a second at that pitch would
  // last over nine days, so the source must treat it as no playback and let its object go.
  AudioSource* s = AudioSource::PlayClipAtPoint(tick.get(), Vector3(0), 1.0f, 1.3f - 0.1f * 13.0f);
  ASSERT_NE(s, nullptr);
  Ref<SceneObject> holder(&s->sceneObject());
  EXPECT_FALSE(s->isPlaying());
  EXPECT_TRUE(backend.Calls(AudioCallKind::Play).empty());
  tw.Step(1);
  EXPECT_FALSE(holder);
  EXPECT_EQ(AudioSource::PlayClipAtPoint(nullptr, Vector3(0)), nullptr);
}

}  // namespace
