#pragma once
// What every service stand-in shares: a queue of callbacks delivered later on the main thread
// (by unscaled time, so a paused game still hears back from its services), the call log, the
// outbox, the secrets to keep out of both, a random stream for made-up failures and the delays
// the stand-ins wait before answering.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/platform/Random.h"
#include "engine/sdk/CallLog.h"
#include "engine/sdk/Outbox.h"
#include "engine/sdk/Redactor.h"

namespace engine {

// How long the stand-ins take, in unscaled seconds.
struct ServiceTiming {
  float initDelay = 0.5f;    // a service's start-up
  float loadDelay = 1.0f;    // one advert load
  float advertSeconds = 5.0f;  // countdown of a full-screen advert; a rewarded one pays at its end
  // A shown advert closes by itself this long after it appeared (headless runs and tests); empty
  // when a person closes it (the window's close button calls CloseAdvert).
  std::optional<float> autoCloseAfter = 5.0f;
  float reviewDelay = 0.5f;  // each step of the review flow
};

class ServiceHub {
 public:
  explicit ServiceHub(uint64_t seed = 1);

  // ---- delivery ----
  // Runs `fn` in a Tick at least `delay` seconds from now: never during this call, and never in
  // the Tick that is running now, even for a zero delay. Calls due together run in the order
  // they were scheduled.
  void After(float delay, std::function<void()> fn);
  void Tick();
  void DropPending();  // forget every pending callback (the world is going away)
  size_t pendingCount() const { return pending_.size(); }
  static double Now();  // unscaled seconds since the world started

  // ---- records ----
  // Adds one entry to the call log, secrets masked.
  void Record(std::string_view service, std::string_view call, std::string args = "");
  // Writes one outbox line {"time", "uptime", "service", "event", "fields"}, secrets masked.
  // Without an open outbox nothing is written.
  void Report(std::string_view service, std::string_view event, nlohmann::json fields = nlohmann::json::object());
  CallLog& calls() { return calls_; }
  const CallLog& calls() const { return calls_; }

  void OpenOutbox(const std::string& path);
  void CloseOutbox() { outbox_.reset(); }
  Outbox* outbox() { return outbox_.get(); }

  // ---- secrets ----
  // The value of a setting that holds a key or token (Settings::Current()). The setting is marked
  // secret and its value is remembered so that nothing the services record can contain it. A
  // missing setting is reported by name as a warning and gives "".
  std::string ReadSecret(const std::string& settingName);
  void AddSecret(std::string value) { redactor_.Add(std::move(value)); }
  const Redactor& redactor() const { return redactor_; }

  // ---- made-up failures ----
  Random& random() { return random_; }
  // True with probability p; draws nothing when p <= 0, so turning failures off leaves the
  // stream untouched.
  bool Chance(float p);

  ServiceTiming& timing() { return timing_; }
  const ServiceTiming& timing() const { return timing_; }

 private:
  struct Pending {
    double due;
    uint64_t seq;
    std::function<void()> fn;
  };

  std::vector<Pending> pending_;
  uint64_t nextSeq_ = 0;
  CallLog calls_;
  std::unique_ptr<Outbox> outbox_;
  Redactor redactor_;
  Random random_;
  ServiceTiming timing_;
};

}  // namespace engine
