// Started from the desktop with broken content, the window says why the game stops instead of
// closing at once: the problems stay on screen, under a heading. Skips without a display.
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

}  // namespace
