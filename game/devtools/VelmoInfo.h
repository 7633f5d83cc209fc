#pragma once
// The overlay's info corner: the frame rate, refreshed twice a second, and the game's version.
#include <string>

#include "prelude.h"

namespace engine {
class Text;
}

namespace Velmo {

class VelmoInfo : public Behaviour {
 public:
  Ref<engine::Text> fpsText;
  Ref<engine::Text> versionText;

  // "FPS: 60" for a frame of 1/60 s.
  static std::string FpsLabel(float unscaledDeltaTime);

  void Awake() override;

 private:
  Routine ShowFrameRate();
};

}  // namespace Velmo
