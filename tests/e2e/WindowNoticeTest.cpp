// What the window tells the player that the terminal alone would: started from the desktop with
// broken content, why the game stops (the problems stay on screen under a heading instead of the
// window closing at once); and, for as long as it lasts, that his progress is not being saved.
// Skips without a display.
#include <gtest/gtest.h>
#include <stb_image.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

#include "app/GameWindow.h"
#include "app/Options.h"
#include "app/WindowRunner.h"
#include "engine/platform/KeyValueStore.h"
#include "support/TestWorld.h"

namespace {

namespace fs = std::filesystem;

TEST(WindowNotice, BrokenContentStaysOnScreenUnderAHeading) {
#if defined(__SANITIZE_ADDRESS__)
  __lsan_disable();  // the GL driver's own allocations
#endif
  {
    app::GameWindow probe;
    std::string error;
    if (!probe.Open(64, 64, "probe", &error, false)) GTEST_SKIP() << error;
  }
  const fs::path root = fs::temp_directory_path() / ("isleforge-notice-" + std::to_string(::getpid()));
  fs::create_directories(root / "scenes");
  std::ofstream(root / "scenes" / "Boot.json") << R"({"objects": [{"id": "x", "components": [{"type": "NoSuchThing"}]}]})";
  app::Options options;
  options.sceneDir = root.string();
  options.fresh = true;
  options.screenshot = (root / "notice.png").string();
  EXPECT_EQ(app::RunWindow(options, (root / "save.db").string()), 2);

  int w = 0, h = 0, n = 0;
  unsigned char* data = stbi_load(options.screenshot.c_str(), &w, &h, &n, 3);
  ASSERT_NE(data, nullptr) << "the notice was pictured";
  // The heading's warm red in the upper part, on the dark screen; lines of light text under it.
  int heading = 0, light = 0, dark = 0;
  for (int y = 0; y < h / 4; ++y)
    for (int x = 0; x < w; ++x) {
      const unsigned char* p = data + (static_cast<size_t>(y) * w + x) * 3;
      heading += p[0] > 200 && p[1] > 80 && p[1] < 160 && p[2] < 140;
      light += p[0] > 200 && p[1] > 200 && p[2] > 200;
      dark += p[0] < 40 && p[1] < 40 && p[2] < 50;
    }
  stbi_image_free(data);
  fs::remove_all(root);
  EXPECT_GT(heading, 100);
  EXPECT_GT(light, 100);
  EXPECT_GT(dark, w * h / 8);
}

// Counts the pixels of the top tenth of a screenshot that are the strip's red.
int RedAtTheTop(const std::string& png) {
  int w = 0, h = 0, n = 0;
  unsigned char* data = stbi_load(png.c_str(), &w, &h, &n, 3);
  if (!data) return -1;
  int red = 0;
  for (int y = 0; y < h / 10; ++y)
    for (int x = 0; x < w; ++x) {
      const unsigned char* p = data + (static_cast<size_t>(y) * w + x) * 3;
      red += p[0] > 110 && p[1] < 60 && p[2] < 60;
    }
  stbi_image_free(data);
  return red;
}

TEST(WindowNotice, ASaveThatIsNotWrittenIsSaidOnScreenForAsLongAsItLasts) {
#if defined(__SANITIZE_ADDRESS__)
  __lsan_disable();  // the GL driver's own allocations
#endif
  const fs::path root = fs::temp_directory_path() / ("isleforge-unsaved-" + std::to_string(::getpid()));
  fs::create_directories(root / "in-the-way");  // a folder where the save file should be
  const std::string shot = (root / "shot.png").string();
  auto redFor = [&](std::unique_ptr<engine::KeyValueStore> store) {
    test::TestWorld tw(test::TestWorldOptions::WithStore(std::move(store)));
    app::GameWindow window;
    std::string error;
    if (!window.Open(270, 480, "unsaved", &error, false)) return -2;
    window.SetAudioEnabled(false);
    window.Attach(tw.world());
    tw.Step();
    window.Render(tw.world());
    window.SaveScreenshot(shot, &error);
    return RedAtTheTop(shot);
  };
  const int unusable = redFor(engine::KeyValueStore::OpenFile((root / "in-the-way").string()));
  if (unusable == -2) GTEST_SKIP() << "no window";
  const int fine = redFor(engine::KeyValueStore::OpenFile((root / "save.db").string()));
  fs::remove_all(root);
  EXPECT_GT(unusable, 270 * 10) << "a red strip across the top";
  EXPECT_EQ(fine, 0) << "nothing to say about a save that works";
}

}  // namespace
