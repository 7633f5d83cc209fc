// Inside the Old Crypt the window shows a closed, dark room: nothing past the room's edges is
// the outside sky. Skips when no display or no OpenGL 3.3 is available.
#include <gtest/gtest.h>
#include <stb_image.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

#include "ShippedWorld.h"
#include "app/Autoplay.h"
#include "app/GameWindow.h"
#include "core/RenderingManager.h"

namespace {

TEST(DungeonView, TheCryptSeenFromInsideShowsNoSkyAboveOrBesideTheRoom) {
#if defined(__SANITIZE_ADDRESS__)
  __lsan_disable();  // the GL driver's own allocations
#endif
  constexpr int kWidth = 270, kHeight = 480;
  test::TestWorld tw;
  app::GameWindow window;
  std::string error;
  if (!window.Open(kWidth, kHeight, "dungeon view test", &error, false)) GTEST_SKIP() << error;
  window.SetAudioEnabled(false);
  window.Attach(tw.world());
  ASSERT_TRUE(e2e::Boot(tw));

  // The bot walks into the Old Crypt early on (for its chest); a second inside, the camera has
  // caught up with the hero.
  app::Autoplay bot(tw.world(), [](const std::string&) {});
  int inside = 0;
  for (int f = 0; f < 200 * 60 && inside < 60; ++f) {
    tw.Step();
    bot.Tick();
    if (RenderingManager::instance && RenderingManager::instance->renderingMode == RenderingMode::Dungeons) ++inside;
  }
  ASSERT_EQ(inside, 60) << "the bot never went into a dungeon";
  window.Render(tw.world());
  const std::string path = ::testing::TempDir() + "isleforge-dungeon-view-" + std::to_string(::getpid()) + ".png";
  ASSERT_TRUE(window.SaveScreenshot(path, &error)) << error;
  int w = 0, h = 0, n = 0;
  unsigned char* data = stbi_load(path.c_str(), &w, &h, &n, 3);
  ASSERT_NE(data, nullptr);

  // The outside sky is a light blue (#9CCBE8, a little greyer under the crypt's light); the band at the top of the view, under the
  // experience bar and right of the materials column, lies past the room's far edge.
  int skyPixels = 0, total = 0;
  for (int y = h / 12; y < h / 6; ++y)
    for (int x = w / 5; x < w; ++x) {
      const unsigned char* p = data + (static_cast<size_t>(y) * w + x) * 3;
      ++total;
      if (p[2] > 140 && p[2] > p[0] + 40) ++skyPixels;
    }
  stbi_image_free(data);
  std::error_code ec;
  std::filesystem::remove(path, ec);
  EXPECT_EQ(skyPixels, 0) << "of " << total << " pixels";
}

}  // namespace
