#pragma once
// The social network: initialised once; told when the app is activated; while its own screens
// cover the game it says so through the visibility callback.
#include <functional>

namespace engine {

class ServiceHub;

class SocialSdk {
 public:
  virtual ~SocialSdk() = default;
  // `onInitialised` comes later whether or not start-up worked: ask isInitialized in it.
  // `onHideGame(gameShown)` comes whenever the network's screens cover (false) or uncover (true)
  // the game.
  virtual void Init(std::function<void()> onInitialised, std::function<void(bool gameShown)> onHideGame) = 0;
  virtual bool isInitialized() const = 0;
  virtual void ActivateApp() = 0;
};

// The local stand-in. FailInit makes the next start-ups report themselves not initialised;
// CoverGame plays the network's screens opening and closing over the game.
class SocialSdkStandIn : public SocialSdk {
 public:
  explicit SocialSdkStandIn(ServiceHub& hub) : hub_(hub) {}

  void Init(std::function<void()> onInitialised, std::function<void(bool gameShown)> onHideGame) override;
  bool isInitialized() const override { return initialized_; }
  void ActivateApp() override;

  void FailInit(bool fail) { failInit_ = fail; }
  // Delivered later through the visibility callback given to Init.
  void CoverGame(bool covered);
  int activations() const { return activations_; }

 private:
  ServiceHub& hub_;
  bool initialized_ = false;
  bool failInit_ = false;
  int activations_ = 0;
  std::function<void(bool)> onHideGame_;
};

}  // namespace engine
