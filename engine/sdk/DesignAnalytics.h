#pragma once
// Design-event analytics: named events with a dictionary of fields.
#include <string>

#include "engine/sdk/AnalyticsFields.h"

namespace engine {

class ServiceHub;

class DesignAnalytics {
 public:
  virtual ~DesignAnalytics() = default;
  virtual void Initialize() = 0;
  virtual void Event(const std::string& name, const AnalyticsFields& fields) = 0;
};

// The local stand-in: every event goes to the outbox at once, before Initialize too. An event
// without a name is dropped with a warning.
class DesignAnalyticsStandIn : public DesignAnalytics {
 public:
  explicit DesignAnalyticsStandIn(ServiceHub& hub) : hub_(hub) {}

  void Initialize() override;
  void Event(const std::string& name, const AnalyticsFields& fields) override;

  bool initialized() const { return initialized_; }

 private:
  ServiceHub& hub_;
  bool initialized_ = false;
};

}  // namespace engine
