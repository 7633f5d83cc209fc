/*
 * Keeps one advert loaded and passes the mediation SDK's events on to the code that showed it.
 * Initialize subscribes to the events of the unit's kind and starts the first load; after that a
 * hidden advert or a failed display starts the next load at once, and a failed load starts it
 * after a short wait. Show stores the caller's callbacks, which the event handlers run later.
 * Shutdown ends the listening and clears the SDK pointer, which also stops later loads.
 */
#include "services/SDKManagerAd.h"

#include <algorithm>

#include "engine/reflect/Reflect.h"
#include "engine/sdk/AdMediation.h"
#include "engine/sdk/ServiceHub.h"

REFLECT_ENUM(SDKManagerAd::Type, {"Interstitial", 0}, {"Rewarded", 1});

REFLECT_TYPE(SDKManagerAd, void) {
  t.field("name", &SDKManagerAd::name);
  t.field("ID_Android", &SDKManagerAd::ID_Android);
  t.field("ID_IOS", &SDKManagerAd::ID_IOS);
  t.field("id", &SDKManagerAd::id);
  t.field("type", &SDKManagerAd::type);
}

// A copy is the authored record only: it does not listen to the SDK the original listens to.
SDKManagerAd::SDKManagerAd(const SDKManagerAd& other)
    : name(other.name), ID_Android(other.ID_Android), ID_IOS(other.ID_IOS), id(other.id), type(other.type) {}

// Shutdown must come before the fields are overwritten: it uses the old type to find the events it
// has to leave. The target ends up unsubscribed and needs Initialize before it can load.
SDKManagerAd& SDKManagerAd::operator=(const SDKManagerAd& other) {
  if (this == &other) return *this;
  Shutdown();
  name = other.name;
  ID_Android = other.ID_Android;
  ID_IOS = other.ID_IOS;
  id = other.id;
  type = other.type;
  return *this;
}

// Doubles per failure and levels off: attempt 1 gives 2, attempt 3 gives 8, and 6 or more gives
// 64. The clamp also keeps the shift in range for a negative attempt, which gives 1.
int SDKManagerAd::BackOffMilliseconds(int attempt) { return 1 << std::clamp(attempt, 0, kMaxBackOffExponent); }

void SDKManagerAd::Initialize(engine::AdMediation& sdk, engine::ServiceHub& hub) {
  // Drops an earlier subscription first, so a second call does not make each event arrive twice.
  Shutdown();
  sdk_ = &sdk;
  hub_ = &hub;
  id = ID_Android;
  const bool rewarded = type == Type::Rewarded;
  engine::AdEvents& events = sdk.events(rewarded ? engine::AdKind::Rewarded : engine::AdKind::Interstitial);
  // The handlers capture this object's address, so the unit must stay in place while subscribed.
  // Shutdown removes the handles by position, so a change of order here needs the same change
  // there.
  subscriptions_ = {
      events.loaded.Add([this](const engine::AdInfo& i) { Loaded(i); }),
      events.loadFailed.Add([this](const std::string& u, const engine::AdError& e) { LoadFailed(u, e); }),
      events.clicked.Add([this](const engine::AdInfo& i) { Clicked(i); }),
      events.hidden.Add([this](const engine::AdInfo& i) { Hidden(i); }),
      events.displayFailed.Add([this](const engine::AdInfo& i, const engine::AdError& e) { FailedToDisplay(i, e); }),
  };
  if (rewarded)
    subscriptions_.push_back(events.rewardReceived.Add(
        [this](const engine::AdInfo& i, const engine::AdReward& r) { ReceivedReward(i, r); }));
  LoadAd();
}

void SDKManagerAd::Shutdown() {
  if (!sdk_ || subscriptions_.empty()) return;
  engine::AdEvents& events = sdk_->events(type == Type::Rewarded ? engine::AdKind::Rewarded : engine::AdKind::Interstitial);
  events.loaded.Remove(subscriptions_[0]);
  events.loadFailed.Remove(subscriptions_[1]);
  events.clicked.Remove(subscriptions_[2]);
  events.hidden.Remove(subscriptions_[3]);
  events.displayFailed.Remove(subscriptions_[4]);
  if (subscriptions_.size() > 5) events.rewardReceived.Remove(subscriptions_[5]);
  subscriptions_.clear();
  sdk_ = nullptr;
  hub_ = nullptr;
}

void SDKManagerAd::LoadAd() {
  // A retry can come due after Shutdown; the null pointer then ends it here.
  if (!sdk_) return;
  if (type == Type::Rewarded) {
    Log::Info("Load Rewarded: " + name);
    sdk_->LoadRewarded(id);
  } else {
    Log::Info("Load Interstitial: " + name);
    sdk_->LoadInterstitial(id);
  }
}

bool SDKManagerAd::IsReady() const {
  if (type != Type::Rewarded && type != Type::Interstitial) {
    Log::Error("Error trying to find ad type");
    return false;
  }
  return sdk_ && sdk_->IsReady(id);
}

void SDKManagerAd::Show(Callback hidden, Callback clicked, Callback receivedReward) {
  // The callbacks are replaced before the readiness check, so a refused show also drops the
  // previous caller's.
  OnHidden = std::move(hidden);
  OnClicked = std::move(clicked);
  OnReceivedReward = std::move(receivedReward);
  if (type == Type::Rewarded) {
    if (!IsReady()) return Log::Error("Rewarded is not ready");
    sdk_->Show(id, kRewardedPlacement);
    Log::Info("ShowRewarded!");
  } else {
    if (!IsReady()) return Log::Error("Interstitial is not ready");
    sdk_->Show(id, "");
    Log::Info("ShowInterstitial!");
  }
}

void SDKManagerAd::Loaded(const engine::AdInfo&) {
  Log::Info("Ad Loaded: " + name);
  retryAttempt_ = 0;
}

void SDKManagerAd::LoadFailed(const std::string&, const engine::AdError&) {
  Log::Error("Ad load failed: " + name);
  ++retryAttempt_;
  // Waited on the services' own clock, so a paused game keeps retrying.
  hub_->After(static_cast<float>(BackOffMilliseconds(retryAttempt_)) / 1000.0f, [this, alive = std::weak_ptr<int>(alive_)] {
    if (!alive.expired()) LoadAd();
  });
}

void SDKManagerAd::Hidden(const engine::AdInfo& info) {
  Log::Info("Ad Hidden: " + name);
  if (OnHidden) OnHidden(info.unitId);
  LoadAd();
}

void SDKManagerAd::Clicked(const engine::AdInfo& info) {
  Log::Info("Ad clciked: " + name);
  if (OnClicked) OnClicked(info.unitId);
}

void SDKManagerAd::FailedToDisplay(const engine::AdInfo&, const engine::AdError&) {
  Log::Info("Ad failed to display: " + name);
  LoadAd();
}

void SDKManagerAd::ReceivedReward(const engine::AdInfo& info, const engine::AdReward&) {
  Log::Info("Received Reward");
  if (OnReceivedReward) OnReceivedReward(info.unitId);
}
