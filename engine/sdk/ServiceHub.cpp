/*
 * Gives the services shared timers, logging, secrets and chance. After queues a callback, and
 * Tick, which has to be called again and again, runs those that are due. Record writes to the call
 * log and Report to the outbox, both through the redactor, which learns a secret when ReadSecret
 * reads it.
 */
#include "engine/sdk/ServiceHub.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "engine/platform/Clock.h"
#include "engine/platform/Log.h"
#include "engine/platform/Settings.h"
#include "engine/run/Time.h"

namespace engine {

ServiceHub::ServiceHub(uint64_t seed) : random_(seed) {}

double ServiceHub::Now() { return Time::unscaledTimeAsDouble; }

void ServiceHub::After(float delay, std::function<void()> fn) {
  if (!fn) return;
  // A negative, infinite or NaN delay counts as 0. Even then the callback waits for a Tick instead
  // of running inside After.
  const double wait = std::isfinite(delay) ? std::max(0.0, static_cast<double>(delay)) : 0.0;
  pending_.push_back({Now() + wait, nextSeq_++, std::move(fn)});
}

void ServiceHub::Tick() {
  const double now = Now() + Time::kTolerance;
  // The batch is taken out before any of it runs: callbacks it schedules wait for the next Tick.
  std::vector<Pending> ready;
  auto split = std::stable_partition(pending_.begin(), pending_.end(), [&](const Pending& p) { return p.due > now; });
  std::move(split, pending_.end(), std::back_inserter(ready));
  pending_.erase(split, pending_.end());
  // Earlier due times run first, and equal ones in the order they were queued: of two callbacks
  // due at 2.0, seq 4 runs before seq 7.
  std::sort(ready.begin(), ready.end(),
            [](const Pending& a, const Pending& b) { return a.due != b.due ? a.due < b.due : a.seq < b.seq; });
  for (Pending& p : ready) p.fn();
}

void ServiceHub::DropPending() { pending_.clear(); }

void ServiceHub::Record(std::string_view service, std::string_view call, std::string args) {
  calls_.Add({std::string(service), std::string(call), redactor_.Scrub(std::move(args))});
}

void ServiceHub::Report(std::string_view service, std::string_view event, nlohmann::json fields) {
  if (!outbox_) return;
  nlohmann::json line = nlohmann::json::object();
  line["time"] = Outbox::TimeText(Clock::Current().Now());
  line["uptime"] = std::round(Now() * 1000.0) / 1000.0;
  line["service"] = service;
  line["event"] = event;
  line["fields"] = std::move(fields);
  redactor_.Scrub(line);
  outbox_->Append(line);
}

void ServiceHub::OpenOutbox(const std::string& path) { outbox_ = std::make_unique<Outbox>(path); }

std::string ServiceHub::ReadSecret(const std::string& settingName) {
  Settings& settings = Settings::Current();
  settings.MarkSecret(settingName);
  std::string value = settings.Get(settingName);
  if (value.empty()) Log::Warning("Service setting " + settingName + " is not set");
  redactor_.Add(value);
  return value;
}

bool ServiceHub::Chance(float p) {
  // Written as a negation so that NaN gives false too. Chances of 0 and 1 are answered without
  // random_, so they leave its sequence unchanged.
  if (!(p > 0.0f)) return false;
  if (p >= 1.0f) return true;
  return random_.Value() < p;
}

}  // namespace engine
