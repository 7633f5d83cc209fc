/*
 * Turns custom and progression events into a text entry in the hub's call log and a JSON line for
 * its outbox. The entry is made before the name or place is checked, so a dropped event appears in
 * the log only.
 */
#include "engine/sdk/ProgressionAnalytics.h"

#include <fmt/format.h>

#include "engine/platform/Log.h"
#include "engine/sdk/ServiceHub.h"

namespace engine {

namespace {
constexpr const char* kService = "progression";
}

const char* ProgressionStatusName(ProgressionStatus status) {
  switch (status) {
    case ProgressionStatus::Start: return "Start";
    case ProgressionStatus::Fail: return "Fail";
    case ProgressionStatus::Complete: return "Complete";
  }
  return "Start";
}

void ProgressionAnalyticsStandIn::Initialize() {
  hub_.Record(kService, "Initialize");
  initialized_ = true;
}

void ProgressionAnalyticsStandIn::CustomEvent(const std::string& name, std::optional<double> value) {
  hub_.Record(kService, "CustomEvent", value ? fmt::format("name={}, value={}", name, *value) : "name=" + name);
  if (name.empty()) {
    Log::Warning("Progression analytics: an event without a name is dropped");
    return;
  }
  nlohmann::json fields = {{"name", name}};
  // The test is for presence, not for the number: a value of 0 is still written, while an absent
  // one leaves the key out.
  if (value) fields["value"] = *value;
  hub_.Report(kService, "custom", std::move(fields));
}

void ProgressionAnalyticsStandIn::ProgressionEvent(ProgressionStatus status, const std::string& place,
                                                   std::optional<std::string> stage) {
  // A Fail at place "cave" is recorded as "status=Fail, place=cave"; with stage "2" the text ends
  // in ", stage=2".
  hub_.Record(kService, "ProgressionEvent",
              fmt::format("status={}, place={}{}", ProgressionStatusName(status), place, stage ? ", stage=" + *stage : ""));
  if (place.empty()) {
    Log::Warning("Progression analytics: a progression event without a place is dropped");
    return;
  }
  nlohmann::json fields = {{"status", ProgressionStatusName(status)}, {"place", place}};
  if (stage) fields["stage"] = *stage;
  hub_.Report(kService, "progression", std::move(fields));
}

}  // namespace engine
