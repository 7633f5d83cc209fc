/*
 * Lays out, draws and hit-tests a full-screen advert card. Tap and Draw both take their rectangles
 * from LayoutFor and both ask CanClose, so the picture and the taps agree as long as callers pass
 * the same size and units to each. The card keeps no state: each call asks the ad service afresh
 * whether an advert is showing.
 */
#include "app/AdvertCard.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace app {

namespace {
constexpr float kCloseSize = 56.0f;
constexpr float kMargin = 24.0f;
ImVec2 Im(engine::Vector2 v) { return {v.x, v.y}; }
}  // namespace

AdvertCard::Layout AdvertCard::LayoutFor(engine::Vector2 size) {
  Layout l;
  l.card = {{0.0f, 0.0f}, size};
  // On a 540 by 960 screen the button spans x 460 to 516 and y 24 to 80; the click area below
  // comes out as x 81 to 459 and y 312 to 648.
  l.close = {{size.x - kMargin - kCloseSize, kMargin}, {size.x - kMargin, kMargin + kCloseSize}};
  const float w = size.x * 0.7f, h = size.y * 0.35f;
  l.click = {{(size.x - w) * 0.5f, (size.y - h) * 0.5f}, {(size.x + w) * 0.5f, (size.y + h) * 0.5f}};
  return l;
}

bool AdvertCard::CanClose(const engine::AdMediationStandIn::ShowingAdvert& advert) {
  return advert.kind == engine::AdKind::Rewarded || advert.remainingSeconds <= 0.0f;
}

bool AdvertCard::Tap(engine::AdMediationStandIn& ads, engine::Vector2 point, engine::Vector2 size) {
  const auto showing = ads.Showing();
  if (!showing) return false;
  const Layout l = LayoutFor(size);
  if (l.close.Contains(point)) {
    // A press on the button before closing is allowed ends here and does not fall through to count
    // as a click on the advert.
    if (CanClose(*showing)) ads.CloseAdvert();
  } else if (l.click.Contains(point)) {
    ads.ClickAdvert();
  }
  // True for any point while an advert shows, even one that hit neither rectangle.
  return true;
}

void AdvertCard::Draw(engine::AdMediationStandIn& ads, ImDrawList& list, ImVec2 displaySize) {
  const auto showing = ads.Showing();
  if (!showing) return;
  const engine::Vector2 size(displaySize.x, displaySize.y);
  const Layout l = LayoutFor(size);
  list.AddRectFilled(Im(l.card.min), Im(l.card.max), IM_COL32(14, 18, 28, 250));
  list.AddRectFilled(Im(l.click.min), Im(l.click.max), IM_COL32(242, 163, 58, 255), 18.0f);
  const bool rewarded = showing->kind == engine::AdKind::Rewarded;
  const std::string title = rewarded ? "Rewarded video" : "Advertisement";
  // Lines a font height and a half apart, whatever size the window's font is.
  const float line = ImGui::GetFontSize() * 1.5f;
  list.AddText(ImVec2(l.click.min.x + 20.0f, l.click.min.y + 20.0f), IM_COL32(20, 20, 20, 255), title.c_str());
  list.AddText(ImVec2(l.click.min.x + 20.0f, l.click.min.y + 20.0f + line), IM_COL32(20, 20, 20, 255),
               "Tap to learn more");
  // Rounded up, so 0.2 s left still reads 1 and the closing words appear only once the time is
  // truly out.
  const int seconds = static_cast<int>(std::ceil(showing->remainingSeconds));
  const std::string countdown =
      seconds > 0 ? (rewarded ? "Reward in " : "Close in ") + std::to_string(seconds) + " s" : "Thanks for watching";
  list.AddText(ImVec2(kMargin, kMargin + 18.0f), IM_COL32(255, 255, 255, 255), countdown.c_str());
  if (CanClose(*showing)) {
    // A corner radius of half the side turns the square into a disc.
    list.AddRectFilled(Im(l.close.min), Im(l.close.max), IM_COL32(255, 255, 255, 230), kCloseSize * 0.5f);
    const ImVec2 c((l.close.min.x + l.close.max.x) * 0.5f, (l.close.min.y + l.close.max.y) * 0.5f);
    const float r = kCloseSize * 0.2f;
    list.AddLine(ImVec2(c.x - r, c.y - r), ImVec2(c.x + r, c.y + r), IM_COL32(20, 20, 20, 255), 3.0f);
    list.AddLine(ImVec2(c.x - r, c.y + r), ImVec2(c.x + r, c.y - r), IM_COL32(20, 20, 20, 255), 3.0f);
  }
}

}  // namespace app
