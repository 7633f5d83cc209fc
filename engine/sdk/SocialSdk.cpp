/*
 * Imitates a social network's start-up, app activation and screen cover, with its answers
 * delivered through the hub's delayed callbacks. Activation counts only after a start-up that
 * worked.
 */
#include "engine/sdk/SocialSdk.h"

#include "engine/platform/Log.h"
#include "engine/sdk/ServiceHub.h"

namespace engine {

namespace {
constexpr const char* kService = "social";
}

void SocialSdkStandIn::Init(std::function<void()> onInitialised, std::function<void(bool)> onHideGame) {
  hub_.Record(kService, "Init");
  onHideGame_ = std::move(onHideGame);
  // Read now, so a FailInit call made during the delay affects only later start-ups.
  const bool fail = failInit_;
  hub_.After(hub_.timing().initDelay, [this, fail, done = std::move(onInitialised)] {
    // Set before the callback runs, so that IsInitialized already gives the outcome inside it.
    if (!fail) initialized_ = true;
    if (done) done();
  });
}

void SocialSdkStandIn::ActivateApp() {
  hub_.Record(kService, "ActivateApp");
  if (!initialized_) {
    Log::Warning("Social network: app activation before the SDK is initialised is ignored");
    return;
  }
  ++activations_;
  hub_.Report(kService, "app_activated");
}

void SocialSdkStandIn::CoverGame(bool covered) {
  hub_.Record(kService, "CoverGame", covered ? "covered=true" : "covered=false");
  hub_.After(0.0f, [this, covered] {
    // The callback expects "game shown", the opposite of covered: CoverGame(true) arrives as
    // false.
    if (onHideGame_) onHideGame_(!covered);
  });
}

}  // namespace engine
