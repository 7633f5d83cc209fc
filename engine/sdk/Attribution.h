#pragma once
// Install attribution: started once with the app's token; reports later which source the
// install is attributed to.
#include <string>

#include "engine/run/Event.h"

namespace engine {

class ServiceHub;

enum class AttributionEnvironment { Sandbox, Production };
enum class AttributionLogLevel { Verbose, Debug, Info, Warn, Error, Assert, Suppress };

struct AttributionConfig {
  std::string appToken;  // a secret: read it with ServiceHub::ReadSecret(kAppTokenSetting)
  AttributionEnvironment environment = AttributionEnvironment::Production;
  bool allowSuppressLogLevel = false;
  AttributionLogLevel logLevel = AttributionLogLevel::Info;
  bool sendInBackground = false;
};

struct AttributionInfo {
  std::string network;  // "Organic" when no campaign brought the install
  std::string campaign;
};

class Attribution {
 public:
  static constexpr const char* kAppTokenSetting = "sdk.attribution.token";

  virtual ~Attribution() = default;
  virtual void Start(const AttributionConfig& config) = 0;
  virtual bool isStarted() const = 0;

  Event<const AttributionInfo&> attributionChanged;
};

const char* AttributionEnvironmentName(AttributionEnvironment environment);
const char* AttributionLogLevelName(AttributionLogLevel level);

// The local stand-in: starts at once, attributes the install to "Organic" after the start-up
// delay, and writes a session line to the outbox. A second Start is ignored with a warning, as
// the real service refuses to start twice.
class AttributionStandIn : public Attribution {
 public:
  explicit AttributionStandIn(ServiceHub& hub) : hub_(hub) {}

  void Start(const AttributionConfig& config) override;
  bool isStarted() const override { return started_; }

  const AttributionConfig& config() const { return config_; }

 private:
  ServiceHub& hub_;
  AttributionConfig config_;
  bool started_ = false;
};

}  // namespace engine
