#pragma once
// The publisher's analytics: game start, named events, and level start, fail, complete and
// restart with the attempt number.
#include <string>

#include "engine/sdk/AnalyticsFields.h"

namespace engine {

class ServiceHub;

class PublisherAnalytics {
 public:
  virtual ~PublisherAnalytics() = default;
  virtual void GameStart() = 0;
  virtual void Event(const std::string& name, const AnalyticsFields& fields) = 0;
  virtual void LevelStart(int level, int attempt) = 0;
  virtual void LevelFail(int level, int attempt) = 0;
  virtual void LevelComplete(int level, int attempt) = 0;
  virtual void LevelRestart(int level, int attempt) = 0;
};

// The local stand-in: every call goes to the outbox at once. An event without a name is dropped
// with a warning.
class PublisherAnalyticsStandIn : public PublisherAnalytics {
 public:
  explicit PublisherAnalyticsStandIn(ServiceHub& hub) : hub_(hub) {}

  void GameStart() override;
  void Event(const std::string& name, const AnalyticsFields& fields) override;
  void LevelStart(int level, int attempt) override { Level("LevelStart", "level_start", level, attempt); }
  void LevelFail(int level, int attempt) override { Level("LevelFail", "level_fail", level, attempt); }
  void LevelComplete(int level, int attempt) override { Level("LevelComplete", "level_complete", level, attempt); }
  void LevelRestart(int level, int attempt) override { Level("LevelRestart", "level_restart", level, attempt); }

 private:
  void Level(const char* call, const char* event, int level, int attempt);

  ServiceHub& hub_;
};

}  // namespace engine
