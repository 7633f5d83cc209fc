/*
 * Simulates full-screen adverts and banners locally: calls are recorded with the hub, and results
 * are queued on its timers, then raised through the events of the advert's kind. A unit goes from
 * Load to FinishLoad, which makes it ready; Show uses that readiness up and fills current_, the
 * one advert on screen, until Close empties it. Timers for payment and closing carry the
 * generation of the showing they were set for, so a late one cannot touch the next advert. Loading
 * and creating banners need Initialize to have finished first.
 */
#include "engine/sdk/AdMediation.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include <fmt/format.h>

#include "engine/platform/Log.h"
#include "engine/run/Time.h"
#include "engine/sdk/ServiceHub.h"

namespace engine {

namespace {
constexpr const char* kService = "ads";

// The mediation network's keys are 86 characters of letters, digits, '-' and '_'.
bool WellFormedKey(const std::string& key) {
  // The lambda takes unsigned char because std::isalnum is undefined for negative values, which a
  // plain char can hold for bytes above 127.
  return key.size() == 86 && std::all_of(key.begin(), key.end(), [](unsigned char c) {
           return std::isalnum(c) || c == '-' || c == '_';
         });
}

const char* KindName(AdKind kind) { return kind == AdKind::Rewarded ? "rewarded" : "interstitial"; }

std::string ColorText(const Color& c) {
  // Clamping first keeps each channel within two hex digits; 0.5 gives 127.5, which rounds to 128
  // and prints as 80.
  auto byte = [](float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
  return fmt::format("#{:02X}{:02X}{:02X}{:02X}", byte(c.r), byte(c.g), byte(c.b), byte(c.a));
}
}  // namespace

const char* AdErrorName(AdErrorCode code) {
  switch (code) {
    case AdErrorCode::NoFill: return "NoFill";
    case AdErrorCode::NetworkError: return "NetworkError";
    case AdErrorCode::NetworkTimeout: return "NetworkTimeout";
    case AdErrorCode::NotInitialized: return "NotInitialized";
    case AdErrorCode::InvalidAdUnit: return "InvalidAdUnit";
    case AdErrorCode::NotReady: return "NotReady";
    case AdErrorCode::AlreadyShowing: return "AlreadyShowing";
    case AdErrorCode::Unspecified: break;
  }
  return "Unspecified";
}

void AdMediationStandIn::SetSdkKey(const std::string& key) {
  hub_.AddSecret(key);
  hub_.Record(kService, "SetSdkKey", "key=" + Redactor::Describe(key));
  sdkKey_ = key;
}

void AdMediationStandIn::SetUserId(const std::string& userId) {
  hub_.Record(kService, "SetUserId", "user=" + userId);
  userId_ = userId;
}

// A missing or malformed key only changes what is logged; initialisation goes on either way. The
// flag is set before the callback, so the callback can load adverts at once.
void AdMediationStandIn::Initialize(std::function<void()> onInitialised) {
  hub_.Record(kService, "Initialize");
  // Without a key the local stand-in still serves its own adverts; a key that is set but cannot
  // be one is a deployment mistake worth a warning.
  if (sdkKey_.empty())
    Log::Info(std::string("Ad mediation SDK key not configured (setting ") + kSdkKeySetting + "); local adverts only");
  else if (!WellFormedKey(sdkKey_))
    Log::Warning(std::string("Ad mediation SDK key is malformed (setting ") + kSdkKeySetting + ")");
  hub_.After(hub_.timing().initDelay, [this, done = std::move(onInitialised)] {
    initialized_ = true;
    if (done) done();
  });
}

void AdMediationStandIn::Load(const std::string& unitId, AdKind kind) {
  hub_.Record(kService, kind == AdKind::Rewarded ? "LoadRewarded" : "LoadInterstitial", "unit=" + unitId);
  auto refuse = [&](AdErrorCode code, std::string message) {
    hub_.After(0.0f, [this, unitId, kind, error = AdError{code, std::move(message)}] {
      events(kind).loadFailed(unitId, error);
    });
  };
  if (unitId.empty()) return refuse(AdErrorCode::InvalidAdUnit, "No ad unit id");
  if (!initialized_) return refuse(AdErrorCode::NotInitialized, "The ad mediation SDK is not initialised yet");

  // The first accepted load of an id fixes its kind. try_emplace leaves an existing unit
  // untouched, so a later request of the other kind is refused, through the events of the kind
  // asked for.
  auto [it, added] = units_.try_emplace(unitId, Unit{kind});
  Unit& unit = it->second;
  if (!added && unit.kind != kind)
    return refuse(AdErrorCode::InvalidAdUnit, "Ad unit " + unitId + " is a " + KindName(unit.kind) + " unit");
  if (unit.loading) return;  // the load in flight answers for this request too
  // An advert already waiting is announced again without a new load, so this request uses up none
  // of the failures set by FailNextLoads.
  if (unit.ready) {
    hub_.After(0.0f, [this, unitId, kind] { events(kind).loaded(InfoFor(unitId, kind, "")); });
    return;
  }

  // Decided at request time so that FailNextLoads(n) means the next n requests.
  std::optional<AdError> failure;
  if (failLoads_ > 0) {
    --failLoads_;
    failure = failLoadError_;
  } else if (hub_.Chance(loadFailureChance_)) {
    failure = AdError{AdErrorCode::NoFill, "No fill"};
  }
  unit.loading = true;
  hub_.After(hub_.timing().loadDelay, [this, unitId, kind, failure] { FinishLoad(unitId, kind, failure); });
}

// The flags change before the event so that a handler can react at once: Load after a failure
// starts a fresh attempt instead of being dropped by the loading check, and Show after a success
// finds the unit ready.
void AdMediationStandIn::FinishLoad(const std::string& unitId, AdKind kind, std::optional<AdError> failure) {
  Unit& unit = units_[unitId];
  unit.loading = false;
  if (failure) {
    events(kind).loadFailed(unitId, *failure);
    return;
  }
  unit.ready = true;
  events(kind).loaded(InfoFor(unitId, kind, ""));
}

bool AdMediationStandIn::IsReady(const std::string& unitId) const {
  auto it = units_.find(unitId);
  return it != units_.end() && it->second.ready;
}

bool AdMediationStandIn::IsLoading(const std::string& unitId) const {
  auto it = units_.find(unitId);
  return it != units_.end() && it->second.loading;
}

void AdMediationStandIn::Show(const std::string& unitId, const std::string& placement) {
  hub_.Record(kService, "Show", "unit=" + unitId + ", placement=" + placement);
  auto it = units_.find(unitId);
  // An unknown id has no kind, so there is no event set to raise displayFailed on; the warning is
  // all that tells of it.
  if (it == units_.end()) {
    Log::Warning("Ad mediation: Show for an ad unit that was never loaded: " + unitId);
    return;
  }
  Unit& unit = it->second;
  // Tested before ready is cleared, so a unit refused because another advert is up keeps its
  // loaded advert.
  if (current_) return FailDisplay(unitId, unit.kind, placement, {AdErrorCode::AlreadyShowing, "Another advert is showing"});
  if (!unit.ready) return FailDisplay(unitId, unit.kind, placement, {AdErrorCode::NotReady, "The advert is not loaded"});
  unit.ready = false;  // an advert is shown once; the next showing needs a new load
  // A forced failure comes after ready is cleared, so the failed showing costs the loaded advert
  // as well.
  if (failShows_ > 0) {
    --failShows_;
    return FailDisplay(unitId, unit.kind, placement, {AdErrorCode::Unspecified, "The advert could not be displayed"});
  }

  // If showing 1 is closed by hand and showing 2 starts, timers left over from 1 still hold 1 and
  // do nothing to 2.
  const int generation = ++generation_;
  current_ = Current{unitId, unit.kind, placement, ServiceHub::Now(), false, generation};
  const AdInfo info = InfoFor(unitId, unit.kind, placement);
  hub_.After(0.0f, [this, info] {
    events(info.kind).displayed(info);
    AdInfo paid = info;
    paid.revenue = revenue_;
    paid.currency = currency_;
    events(info.kind).revenuePaid(paid);
  });
  const ServiceTiming& timing = hub_.timing();
  // An interstitial gets no payment timer. Without autoCloseAfter the advert stays up until
  // CloseAdvert is called.
  if (unit.kind == AdKind::Rewarded) hub_.After(timing.advertSeconds, [this, generation] { PayReward(generation); });
  if (timing.autoCloseAfter) hub_.After(*timing.autoCloseAfter, [this, generation] { Close(generation); });
}

void AdMediationStandIn::FailDisplay(const std::string& unitId, AdKind kind, const std::string& placement, AdError error) {
  hub_.After(0.0f, [this, info = InfoFor(unitId, kind, placement), error] { events(info.kind).displayFailed(info, error); });
}

void AdMediationStandIn::PayReward(int generation) {
  if (!current_ || current_->generation != generation || current_->paid) return;
  // Marked before the event so that a handler which closes the advert does not make Close pay a
  // second time.
  current_->paid = true;
  events(AdKind::Rewarded).rewardReceived(InfoFor(current_->unitId, current_->kind, current_->placement), reward_);
}

void AdMediationStandIn::Close(int generation) {
  if (!current_ || current_->generation != generation) return;
  const Current closing = *current_;
  // Emptied before the events are queued, so a hidden handler can show the next advert without
  // getting AlreadyShowing; the copy above keeps the details they need.
  current_.reset();
  const AdInfo info = InfoFor(closing.unitId, closing.kind, closing.placement);
  // Closed on the very frame the countdown ran out: the video was watched, so it still pays.
  const bool watched = ServiceHub::Now() + Time::kTolerance >= closing.shownAt + hub_.timing().advertSeconds;
  // With advertSeconds at 5 and shownAt at 100, a close at 105 pays here if PayReward has not run
  // yet, while a close at 103 pays nothing. The paid flag keeps the two paths from both paying.
  if (closing.kind == AdKind::Rewarded && !closing.paid && watched)
    hub_.After(0.0f, [this, info] { events(AdKind::Rewarded).rewardReceived(info, reward_); });
  hub_.After(0.0f, [this, info] { events(info.kind).hidden(info); });
}

std::optional<AdMediationStandIn::ShowingAdvert> AdMediationStandIn::Showing() const {
  if (!current_) return std::nullopt;
  // Shown at 10 with advertSeconds at 5, a call at 12 leaves 3, and past 15 the max below holds it
  // at 0. Interstitials count down too, though nothing is paid at the end.
  const double left = current_->shownAt + hub_.timing().advertSeconds - ServiceHub::Now();
  return ShowingAdvert{current_->unitId, current_->kind, current_->placement,
                       current_->paid ? 0.0f : static_cast<float>(std::max(0.0, left))};
}

bool AdMediationStandIn::CloseAdvert() {
  hub_.Record(kService, "CloseAdvert");
  if (!current_) return false;
  Close(current_->generation);
  return true;
}

bool AdMediationStandIn::ClickAdvert() {
  hub_.Record(kService, "ClickAdvert");
  if (!current_) return false;
  hub_.After(0.0f, [this, info = InfoFor(current_->unitId, current_->kind, current_->placement)] {
    events(info.kind).clicked(info);
  });
  return true;
}

AdInfo AdMediationStandIn::InfoFor(const std::string& unitId, AdKind kind, const std::string& placement) const {
  AdInfo info;
  info.unitId = unitId;
  info.kind = kind;
  info.network = kNetwork;
  info.placement = placement;
  return info;
}

// ---- banner ----

void AdMediationStandIn::CreateBanner(const std::string& unitId, BannerPosition position) {
  hub_.Record(kService, "CreateBanner", fmt::format("unit={}, position={}", unitId, static_cast<int>(position)));
  if (!initialized_) {
    Log::Warning("Ad mediation: banner " + unitId + " created before the SDK was initialised; ignored");
    return;
  }
  // Creating a banner again only moves it: its colour and visibility stay. A new one starts hidden
  // until ShowBanner.
  BannerState& banner = banners_[unitId];
  banner.position = position;
}

void AdMediationStandIn::SetBannerBackgroundColor(const std::string& unitId, const Color& color) {
  hub_.Record(kService, "SetBannerBackgroundColor", "unit=" + unitId + ", color=" + ColorText(color));
  auto it = banners_.find(unitId);
  if (it == banners_.end()) {
    Log::Warning("Ad mediation: no banner " + unitId);
    return;
  }
  it->second.background = color;
}

void AdMediationStandIn::ShowBanner(const std::string& unitId) {
  hub_.Record(kService, "ShowBanner", "unit=" + unitId);
  auto it = banners_.find(unitId);
  if (it == banners_.end()) {
    Log::Warning("Ad mediation: no banner " + unitId);
    return;
  }
  it->second.visible = true;
}

void AdMediationStandIn::HideBanner(const std::string& unitId) {
  hub_.Record(kService, "HideBanner", "unit=" + unitId);
  auto it = banners_.find(unitId);
  if (it != banners_.end()) it->second.visible = false;
}

const AdMediationStandIn::BannerState* AdMediationStandIn::Banner(const std::string& unitId) const {
  auto it = banners_.find(unitId);
  return it == banners_.end() ? nullptr : &it->second;
}

void AdMediationStandIn::FailNextLoads(int n, AdError error) {
  // Replaces any count still pending instead of adding to it; a negative n clears it.
  failLoads_ = std::max(0, n);
  failLoadError_ = std::move(error);
}

}  // namespace engine
