#pragma once
// Progression analytics: custom events with an optional number, and progression events (a
// place, optionally a stage within it, started, failed or completed).
#include <optional>
#include <string>

namespace engine {

class ServiceHub;

enum class ProgressionStatus { Start, Fail, Complete };
const char* ProgressionStatusName(ProgressionStatus status);

class ProgressionAnalytics {
 public:
  virtual ~ProgressionAnalytics() = default;
  virtual void Initialize() = 0;
  virtual void CustomEvent(const std::string& name, std::optional<double> value) = 0;
  virtual void ProgressionEvent(ProgressionStatus status, const std::string& place,
                                std::optional<std::string> stage) = 0;
};

// The local stand-in: every event goes to the outbox at once. Like the real service it accepts
// events before Initialize (they would be queued there). An event without a name is dropped with
// a warning.
class ProgressionAnalyticsStandIn : public ProgressionAnalytics {
 public:
  explicit ProgressionAnalyticsStandIn(ServiceHub& hub) : hub_(hub) {}

  void Initialize() override;
  void CustomEvent(const std::string& name, std::optional<double> value) override;
  void ProgressionEvent(ProgressionStatus status, const std::string& place, std::optional<std::string> stage) override;

  bool initialized() const { return initialized_; }

 private:
  ServiceHub& hub_;
  bool initialized_ = false;
};

}  // namespace engine
