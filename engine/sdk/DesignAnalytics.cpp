/*
 * Writes design events through the hub twice, first as text in the call log and then as JSON in
 * the outbox.
 */
#include "engine/sdk/DesignAnalytics.h"

#include "engine/platform/Log.h"
#include "engine/sdk/ServiceHub.h"

namespace engine {

namespace {
constexpr const char* kService = "design";
}

void DesignAnalyticsStandIn::Initialize() {
  hub_.Record(kService, "Initialize");
  initialized_ = true;
}

void DesignAnalyticsStandIn::Event(const std::string& name, const AnalyticsFields& fields) {
  // Recorded before the name check, so a dropped event still shows in the call log.
  hub_.Record(kService, "Event", "name=" + name + ", fields=" + ToText(fields));
  if (name.empty()) {
    Log::Warning("Design analytics: an event without a name is dropped");
    return;
  }
  hub_.Report(kService, "design", {{"name", name}, {"fields", ToJson(fields)}});
}

}  // namespace engine
