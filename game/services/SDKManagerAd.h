#pragma once
// One advert unit of the services manager: its ids, its loading (with a back-off retry), its
// readiness, its show call, and the forwarding of the mediation SDK's answers to whoever showed
// it. The SDK's answers come per kind of advert, not per unit, so every unit of a kind hears
// every answer of that kind.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "prelude.h"

namespace engine {
class AdMediation;
class ServiceHub;
struct AdInfo;
struct AdError;
struct AdReward;
}  // namespace engine

class SDKManagerAd {
 public:
  enum class Type { Interstitial = 0, Rewarded = 1 };
  using Callback = std::function<void(const std::string& unitId)>;

  // The placement name every rewarded video is shown under.
  static constexpr const char* kRewardedPlacement = "Material Reward";
  // The retry after the n-th failed load in a row waits 2^min(n, 6) milliseconds.
  static constexpr int kMaxBackOffExponent = 6;

  std::string name;
  std::string ID_Android;
  std::string ID_IOS;  // kept with the data for the other phone platform; never read here
  std::string id;
  Type type = Type::Interstitial;

  SDKManagerAd() = default;
  SDKManagerAd(const SDKManagerAd& other);
  SDKManagerAd& operator=(const SDKManagerAd& other);
  ~SDKManagerAd() { Shutdown(); }

  // Once the SDK is ready: takes the unit id, listens to the SDK's answers for this kind and
  // starts the first load.
  void Initialize(engine::AdMediation& sdk, engine::ServiceHub& hub);
  // Stops listening (the manager is going away).
  void Shutdown();
  bool IsReady() const;
  void Show(Callback hidden, Callback clicked, Callback receivedReward);

  int retryAttempt() const { return retryAttempt_; }
  // Milliseconds waited before the retry that follows `attempt` failed loads in a row.
  static int BackOffMilliseconds(int attempt);

 private:
  void LoadAd();
  void Loaded(const engine::AdInfo& info);
  void LoadFailed(const std::string& unitId, const engine::AdError& error);
  void Hidden(const engine::AdInfo& info);
  void Clicked(const engine::AdInfo& info);
  void FailedToDisplay(const engine::AdInfo& info, const engine::AdError& error);
  void ReceivedReward(const engine::AdInfo& info, const engine::AdReward& reward);

  engine::AdMediation* sdk_ = nullptr;
  engine::ServiceHub* hub_ = nullptr;
  std::vector<int> subscriptions_;  // handles in the order Shutdown removes them
  int retryAttempt_ = 0;
  // Retries wait on the services' queue; they check this is still alive before loading.
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
  Callback OnHidden;
  Callback OnClicked;
  Callback OnReceivedReward;
};
