#pragma once
// The display the game runs on: pixel size, density and orientation. The host (window, headless
// runner, tests) sets them; UI scaling and touch controls read them.
namespace engine {

enum class ScreenOrientation { Portrait, PortraitUpsideDown, LandscapeLeft, LandscapeRight, AutoRotation };

class Screen {
 public:
  // A phone held upright until the host says otherwise.
  static inline int width = 1080;
  static inline int height = 1920;
  static inline float dpi = 160.0f;
  static inline ScreenOrientation orientation = ScreenOrientation::Portrait;

  static void SetResolution(int w, int h) {
    width = w;
    height = h;
  }
  static bool IsPortrait() {
    return orientation == ScreenOrientation::Portrait || orientation == ScreenOrientation::PortraitUpsideDown;
  }
  static void Reset();
};

}  // namespace engine
