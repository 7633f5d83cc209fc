#include "app/HeadlessRunner.h"

#include <cstdio>
#include <memory>

#include "app/Autoplay.h"
#include "app/GameSession.h"
#include "app/Options.h"
#include "engine/platform/KeyValueStore.h"

namespace {
constexpr float kFrame = 1.0f / 60.0f;
constexpr float kDefaultHeadlessSeconds = 120.0f;
}  // namespace

int RunHeadless(const Options& options, const std::string& savePath) {
  auto world = CreateWorld(options, savePath);
  if (!LoadStartScene(*world, options)) return 2;
  const float seconds = options.seconds >= 0 ? options.seconds : kDefaultHeadlessSeconds;
  const long frames = static_cast<long>(seconds / kFrame + 0.5f);
  std::printf("isleforge: headless, seed %llu, %.0f s of game time\n",
              static_cast<unsigned long long>(options.seed), seconds);
  // Without a window nobody holds the joystick, so a headless run always lets the bot play.
  auto bot = std::make_unique<Autoplay>(*world, [](const std::string& line) { std::printf("%s\n", line.c_str()); });
  for (long f = 0; f < frames; ++f) {
    world->Step(kFrame);
    bot->Tick();
    if (ContentFailed(*world)) return 2;
  }
  world->store().Flush();
  if (options.fresh)  // the temporary save goes when the program ends
    std::printf("isleforge: %.0f s played on a temporary save\n", seconds);
  else
    std::printf("isleforge: %.0f s played, progress saved to %s\n", seconds, savePath.c_str());
  return 0;
}
