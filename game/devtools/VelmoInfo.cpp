/*
 * Fills two optional labels: the version once in Awake, and the frame rate from an endless routine
 * that formats the latest unscaled frame time with FpsLabel.
 */
#include "devtools/VelmoInfo.h"

#include <cmath>

#include <fmt/format.h>

#include "engine/content/ObjectCodecs.h"
#include "engine/platform/BuildInfo.h"
#include "engine/reflect/Reflect.h"
#include "engine/ui/Text.h"

namespace Velmo {

std::string VelmoInfo::FpsLabel(float unscaledDeltaTime) {
  // Written as a negated comparison so that NaN is caught along with zero and negative times,
  // before the division.
  if (!(unscaledDeltaTime > 0.0f)) return "FPS: 0";
  return fmt::format("FPS: {:.0f}", 1.0f / unscaledDeltaTime);
}

void VelmoInfo::Awake() {
  if (versionText) versionText->text = "v. " + engine::BuildInfo::VersionText();
  StartRoutine(ShowFrameRate());
}

Routine VelmoInfo::ShowFrameRate() {
  while (true) {
    if (fpsText) fpsText->text = FpsLabel(Time::unscaledDeltaTime);
    // Real time keeps the label refreshing while the game is paused.
    co_await WaitRealtime(0.5f);
  }
}

}  // namespace Velmo

REFLECT_TYPE_NAMED(Velmo::VelmoInfo, "VelmoInfo", engine::Behaviour) {
  t.field("fpsText", &Velmo::VelmoInfo::fpsText);
  t.field("versionText", &Velmo::VelmoInfo::versionText);
}
