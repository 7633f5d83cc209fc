#pragma once
// The outside services (analytics, adverts, attribution); so far only the analytics report
// that game code sends. The service start-up and adverts are still to come.
#include <string>

#include "engine/sdk/AnalyticsFields.h"
#include "prelude.h"

class SDKManager : public Behaviour {
 public:
  // Design events of this game carry the studio's prefix, so they group apart from other
  // titles in the same analytics account.
  static constexpr const char* kDesignEventPrefix = "velmo_";

  static constexpr int kTargetFrameRate = 90;

  static inline SDKManager* instance = nullptr;

  // One per game: it survives scene changes, and a copy that a later scene brings destroys
  // itself.
  void Awake() override;
  void OnDestroy() override {
    if (instance == this) instance = nullptr;
  }

  // Reports one named event to the three analytics services, in this order: a log line, the
  // progression service's custom event, the design service's prefixed design event with the
  // parameters as its fields, and the publisher's event. Events go out at once, whether or not
  // the services have finished starting (they queue on their own).
  void CustomEvent(const std::string& eventName, const engine::AnalyticsFields& parameters = {});
};
