/*
 * Sends game starts, named events and level events through the hub, first to the call log and then
 * to the outbox.
 */
#include "engine/sdk/PublisherAnalytics.h"

#include <fmt/format.h>

#include "engine/platform/Log.h"
#include "engine/sdk/ServiceHub.h"

namespace engine {

namespace {
constexpr const char* kService = "publisher";
}

void PublisherAnalyticsStandIn::GameStart() {
  hub_.Record(kService, "GameStart");
  hub_.Report(kService, "game_start");
}

void PublisherAnalyticsStandIn::Event(const std::string& name, const AnalyticsFields& fields) {
  hub_.Record(kService, "Event", "name=" + name + ", fields=" + ToText(fields));
  if (name.empty()) {
    Log::Warning("Publisher analytics: an event without a name is dropped");
    return;
  }
  hub_.Report(kService, "event", {{"name", name}, {"fields", ToJson(fields)}});
}

// The four level calls share this body and differ only in their two names: LevelFail(3, 2) records
// "LevelFail" with "level=3, attempt=2" and reports "level_fail" with the same numbers.
void PublisherAnalyticsStandIn::Level(const char* call, const char* event, int level, int attempt) {
  hub_.Record(kService, call, fmt::format("level={}, attempt={}", level, attempt));
  hub_.Report(kService, event, {{"level", level}, {"attempt", attempt}});
}

}  // namespace engine
