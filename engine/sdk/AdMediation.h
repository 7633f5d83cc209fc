#pragma once
// Ad mediation: full-screen adverts (interstitials and rewarded videos) by unit id, and a banner.
// Everything it reports comes back later through the events of the advert's kind; every unit of
// a kind shares that kind's events, so a handler that cares tells units apart by AdInfo::unitId.
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "engine/math/Math.h"
#include "engine/run/Event.h"

namespace engine {

class ServiceHub;

enum class AdKind { Interstitial = 0, Rewarded = 1 };

enum class AdErrorCode {
  Unspecified = -1,
  NoFill = 204,
  NetworkError = -1000,
  NetworkTimeout = -1001,
  NotInitialized = -5,
  InvalidAdUnit = -6,
  NotReady = -23,
  AlreadyShowing = -24,
};
const char* AdErrorName(AdErrorCode code);

struct AdError {
  AdErrorCode code = AdErrorCode::Unspecified;
  std::string message;
};

struct AdInfo {
  std::string unitId;
  AdKind kind = AdKind::Interstitial;
  std::string network;    // the network that filled the advert
  std::string placement;  // as given to Show
  double revenue = 0.0;   // set on revenue-paid
  std::string currency;
};

struct AdReward {
  std::string label;
  int amount = 0;
};

struct AdEvents {
  Event<const AdInfo&> loaded;
  Event<const std::string&, const AdError&> loadFailed;  // unit id, why
  Event<const AdInfo&> displayed;
  Event<const AdInfo&, const AdError&> displayFailed;
  Event<const AdInfo&> clicked;
  Event<const AdInfo&> hidden;
  Event<const AdInfo&, const AdReward&> rewardReceived;  // rewarded units only
  Event<const AdInfo&> revenuePaid;
};

enum class BannerPosition { TopLeft, TopCenter, TopRight, Centered, CenterLeft, CenterRight, BottomLeft, BottomCenter, BottomRight };

class AdMediation {
 public:
  // The setting that holds the SDK key (read it with ServiceHub::ReadSecret).
  static constexpr const char* kSdkKeySetting = "sdk.mediation.key";

  virtual ~AdMediation() = default;

  virtual void SetSdkKey(const std::string& key) = 0;
  virtual void SetUserId(const std::string& userId) = 0;
  // `onInitialised` comes later; adverts can be loaded from then on.
  virtual void Initialize(std::function<void()> onInitialised) = 0;
  virtual bool isInitialized() const = 0;

  virtual void LoadInterstitial(const std::string& unitId) = 0;
  virtual void LoadRewarded(const std::string& unitId) = 0;
  virtual bool IsReady(const std::string& unitId) const = 0;
  // Shows a loaded advert; displayed (or display-failed) follows, then hidden when it closes.
  virtual void Show(const std::string& unitId, const std::string& placement) = 0;

  virtual void CreateBanner(const std::string& unitId, BannerPosition position) = 0;
  virtual void SetBannerBackgroundColor(const std::string& unitId, const Color& color) = 0;
  virtual void ShowBanner(const std::string& unitId) = 0;
  virtual void HideBanner(const std::string& unitId) = 0;

  AdEvents& events(AdKind kind) { return kind == AdKind::Rewarded ? rewarded_ : interstitial_; }
  AdEvents& interstitialEvents() { return interstitial_; }
  AdEvents& rewardedEvents() { return rewarded_; }

 private:
  AdEvents interstitial_;
  AdEvents rewarded_;
};

// The local stand-in. Loads succeed after ServiceTiming::loadDelay unless told to fail; a shown
// advert is a card the host draws (Showing) with a countdown of ServiceTiming::advertSeconds. A
// rewarded advert pays its reward when the countdown ends; closing it earlier pays nothing.
class AdMediationStandIn : public AdMediation {
 public:
  static constexpr const char* kNetwork = "Local";

  explicit AdMediationStandIn(ServiceHub& hub) : hub_(hub) {}

  void SetSdkKey(const std::string& key) override;
  void SetUserId(const std::string& userId) override;
  void Initialize(std::function<void()> onInitialised) override;
  bool isInitialized() const override { return initialized_; }
  void LoadInterstitial(const std::string& unitId) override { Load(unitId, AdKind::Interstitial); }
  void LoadRewarded(const std::string& unitId) override { Load(unitId, AdKind::Rewarded); }
  bool IsReady(const std::string& unitId) const override;
  void Show(const std::string& unitId, const std::string& placement) override;
  void CreateBanner(const std::string& unitId, BannerPosition position) override;
  void SetBannerBackgroundColor(const std::string& unitId, const Color& color) override;
  void ShowBanner(const std::string& unitId) override;
  void HideBanner(const std::string& unitId) override;

  // ---- made-up failures ----
  // The next n load requests fail with `error` (no fill by default).
  void FailNextLoads(int n, AdError error = {AdErrorCode::NoFill, "No fill"});
  // Every other load fails with this probability (drawn from the hub's random stream).
  void SetLoadFailureChance(float p) { loadFailureChance_ = p; }
  void FailNextShows(int n) { failShows_ = n; }
  void SetReward(AdReward reward) { reward_ = std::move(reward); }
  void SetRevenue(double value, std::string currency) {
    revenue_ = value;
    currency_ = std::move(currency);
  }

  // ---- what the host draws ----
  struct ShowingAdvert {
    std::string unitId;
    AdKind kind = AdKind::Interstitial;
    std::string placement;
    float remainingSeconds = 0.0f;  // countdown; 0 once a rewarded advert has paid
  };
  std::optional<ShowingAdvert> Showing() const;
  // The card's close button. Returns false when no advert is showing. Hidden follows later.
  bool CloseAdvert();
  // A tap on the card. Returns false when no advert is showing.
  bool ClickAdvert();

  struct BannerState {
    BannerPosition position = BannerPosition::BottomCenter;
    Color background = Color::Clear();
    bool visible = false;
  };
  const BannerState* Banner(const std::string& unitId) const;

  bool IsLoading(const std::string& unitId) const;
  const std::string& sdkKey() const { return sdkKey_; }
  const std::string& userId() const { return userId_; }

 private:
  struct Unit {
    AdKind kind = AdKind::Interstitial;
    bool loading = false;
    bool ready = false;
  };
  struct Current {
    std::string unitId;
    AdKind kind = AdKind::Interstitial;
    std::string placement;
    double shownAt = 0.0;
    bool paid = false;
    int generation = 0;
  };

  void Load(const std::string& unitId, AdKind kind);
  void FinishLoad(const std::string& unitId, AdKind kind, std::optional<AdError> failure);
  void FailDisplay(const std::string& unitId, AdKind kind, const std::string& placement, AdError error);
  void PayReward(int generation);
  void Close(int generation);
  AdInfo InfoFor(const std::string& unitId, AdKind kind, const std::string& placement) const;

  ServiceHub& hub_;
  std::string sdkKey_;
  std::string userId_;
  bool initialized_ = false;
  bool initializing_ = false;
  std::map<std::string, Unit> units_;
  std::map<std::string, BannerState> banners_;
  std::optional<Current> current_;
  int generation_ = 0;

  int failLoads_ = 0;
  AdError failLoadError_;
  float loadFailureChance_ = 0.0f;
  int failShows_ = 0;
  AdReward reward_{"Reward", 1};
  double revenue_ = 0.01;
  std::string currency_ = "USD";
};

}  // namespace engine
