/*
 * Presses the first button of the title screen with a simulated finger and releases it later. Tap
 * and Lift share fingerDown_, so a press is followed by exactly one release.
 */
#include "app/autoplay/TitleTap.h"

#include "app/autoplay/Bot.h"
#include "core/MenuState.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"

namespace app {

namespace {
// The finger that taps the title screen.
constexpr int kTitleFinger = 0;
}  // namespace

// Leaves without a touch while the finger is still down, so calling it on every frame cannot stack
// presses.
void TitleTap::Tap() {
  if (fingerDown_) return;
  MenuState* title = bot_.world().FindFirst<MenuState>();
  if (!title || title->clicked || title->btns.empty() || !title->btns.front()) return;
  auto* area = dynamic_cast<engine::RectTransform*>(&title->btns.front()->transform());
  if (!area) return;
  fingerAt_ = area->GetWorldRect().center();
  bot_.world().GetSystem<engine::InputSystem>().PushTouch(kTitleFinger, fingerAt_, engine::TouchAction::Down);
  fingerDown_ = true;
  bot_.Print("tapped Play on the title screen");
}

// Releases at the stored point, so it does not need the title screen to exist any more.
void TitleTap::Lift() {
  if (!fingerDown_) return;
  bot_.world().GetSystem<engine::InputSystem>().PushTouch(kTitleFinger, fingerAt_, engine::TouchAction::Up);
  fingerDown_ = false;
}

}  // namespace app
