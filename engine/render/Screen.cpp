/*
 * Registers the orientation names and puts the static display values back to an upright 1080 by
 * 1920 phone at 160 dpi.
 */
#include "engine/render/Screen.h"

#include "engine/core/ResetList.h"
#include "engine/reflect/Reflect.h"

namespace engine {

REFLECT_ENUM(ScreenOrientation, {"Portrait", 0}, {"PortraitUpsideDown", 1}, {"LandscapeLeft", 2},
             {"LandscapeRight", 3}, {"AutoRotation", 4});

void Screen::Reset() {
  width = 1080;
  height = 1920;
  dpi = 160.0f;
  orientation = ScreenOrientation::Portrait;
}

ENGINE_STATIC_RESET(Screen) { Screen::Reset(); }

}  // namespace engine
