// OpenAL keeps one source per voice and one buffer per clip while the clip lives. Runs on
// OpenAL Soft's silent output, so it needs no sound card.
#include <gtest/gtest.h>

#include <cstdlib>

#include "app/OpenAlBackend.h"
#include "engine/audio/AudioClip.h"

namespace {

TEST(OpenAlBackend, VoicesShareAClipBufferThatGoesOnlyWhenTheClipAndItsVoicesAreGone) {
  setenv("ALSOFT_DRIVERS", "null", 1);
  std::string error;
  auto backend = app::OpenAlBackend::Open(&error);
  if (!backend) GTEST_SKIP() << error;
  auto clip = engine::AudioClip::Create("beep", std::vector<float>(4410, 0.5f));
  backend->Play(1, *clip, 1.0f, 1.5f, false, {1, 2, 3}, 1.0f);
  backend->Play(2, *clip, 0.5f, 1.0f, true, {0, 0, 0}, 0.0f);
  backend->Play(2, *clip, 0.5f, 1.0f, true, {0, 0, 0}, 0.0f);  // a voice restarted keeps one source
  EXPECT_EQ(backend->voiceCount(), 2u);
  EXPECT_EQ(backend->bufferCount(), 1u);

  backend->Stop(1);
  backend->Stop(1);  // stopping twice is harmless
  clip.reset();
  backend->Update();
  EXPECT_EQ(backend->bufferCount(), 1u) << "voice 2 still plays the buffer";
  backend->Stop(2);
  backend->Update();
  EXPECT_EQ(backend->voiceCount(), 0u);
  EXPECT_EQ(backend->bufferCount(), 0u);

  // An empty clip or an unknown voice does nothing.
  auto silent = engine::AudioClip::Create("silent", {});
  backend->Play(3, *silent, 1.0f, 1.0f, false, {0, 0, 0}, 0.0f);
  backend->SetVolume(99, 0.5f);
  EXPECT_EQ(backend->voiceCount(), 0u);
}

}  // namespace
