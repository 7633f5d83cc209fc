/*
 * Simulates an attribution service: the first Start keeps the config, reports a session and, after
 * the hub's init delay, announces an organic install. Later starts are recorded but change
 * nothing.
 */
#include "engine/sdk/Attribution.h"

#include <fmt/format.h>

#include "engine/platform/Log.h"
#include "engine/sdk/ServiceHub.h"

namespace engine {

namespace {
constexpr const char* kService = "attribution";
}

const char* AttributionEnvironmentName(AttributionEnvironment environment) {
  return environment == AttributionEnvironment::Sandbox ? "sandbox" : "production";
}

const char* AttributionLogLevelName(AttributionLogLevel level) {
  switch (level) {
    case AttributionLogLevel::Verbose: return "verbose";
    case AttributionLogLevel::Debug: return "debug";
    case AttributionLogLevel::Info: return "info";
    case AttributionLogLevel::Warn: return "warn";
    case AttributionLogLevel::Error: return "error";
    case AttributionLogLevel::Assert: return "assert";
    case AttributionLogLevel::Suppress: return "suppress";
  }
  return "info";
}

void AttributionStandIn::Start(const AttributionConfig& config) {
  // The token is registered as a secret before the record that mentions it, and the record gets
  // only the text from Redactor::Describe.
  hub_.AddSecret(config.appToken);
  hub_.Record(kService, "Start",
              fmt::format("token={}, environment={}, logLevel={}, allowSuppress={}, sendInBackground={}",
                          Redactor::Describe(config.appToken), AttributionEnvironmentName(config.environment),
                          AttributionLogLevelName(config.logLevel), config.allowSuppressLogLevel,
                          config.sendInBackground));
  // Tested after recording, so the log shows repeated starts with the settings they asked for,
  // while config_ keeps those of the first.
  if (started_) {
    Log::Warning("Attribution is already started; the second start is ignored");
    return;
  }
  // An empty token only warns; the session is still reported and attributionChanged still follows.
  if (config.appToken.empty())
    Log::Warning(std::string("Attribution app token is not set (setting ") + kAppTokenSetting + ")");
  config_ = config;
  started_ = true;
  hub_.Report(kService, "session", {{"environment", AttributionEnvironmentName(config.environment)}});
  hub_.After(hub_.timing().initDelay, [this] { attributionChanged(AttributionInfo{"Organic", ""}); });
}

}  // namespace engine
