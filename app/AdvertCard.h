#pragma once
// The full-screen advert the window draws while the mediation stand-in shows one: a dark card
// with the countdown, a click area in the middle and a close button in the top-right corner. An
// interstitial can be closed once its countdown has run out; a rewarded video can be closed at
// any time, and closing it early forfeits the reward.
#include <imgui.h>

#include "engine/math/Math.h"
#include "engine/sdk/AdMediation.h"

namespace app {

class AdvertCard {
 public:
  struct Rect {
    engine::Vector2 min, max;
    bool Contains(engine::Vector2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
  };
  struct Layout {
    Rect card, close, click;
  };

  // Where the parts go on a screen of `size` (in the draw list's units).
  static Layout LayoutFor(engine::Vector2 size);
  static bool CanClose(const engine::AdMediationStandIn::ShowingAdvert& advert);
  // A tap at `point` while an advert shows: the close button closes it (when allowed), the click
  // area clicks it. Returns whether the tap landed on the card.
  static bool Tap(engine::AdMediationStandIn& ads, engine::Vector2 point, engine::Vector2 size);
  // Draws the card over everything on a screen of `size`; the window hands it the taps.
  static void Draw(engine::AdMediationStandIn& ads, ImDrawList& list, ImVec2 size);
};

}  // namespace app
