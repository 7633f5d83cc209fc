#pragma once
// Every call made into an outside service, in order, as text: what tests read to check that the
// game asked the services for the right things. Secrets never reach it (the hub redacts first).
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct ServiceCall {
  std::string service;  // "ads", "notifications", ...
  std::string call;     // the operation, e.g. "LoadRewarded"
  std::string args;     // the arguments as text, e.g. "unit=rw-1"
  friend bool operator==(const ServiceCall&, const ServiceCall&) = default;
};

class CallLog {
 public:
  void Add(ServiceCall call) { calls_.push_back(std::move(call)); }
  const std::vector<ServiceCall>& entries() const { return calls_; }
  std::vector<ServiceCall> Of(std::string_view service) const;
  int Count(std::string_view service, std::string_view call) const;
  // "service.call(args)" per entry, in order: compact to compare in tests.
  std::vector<std::string> Lines() const;
  // Whether any entry's service, call or arguments contain `text`.
  bool Mentions(std::string_view text) const;
  void Clear() { calls_.clear(); }

 private:
  std::vector<ServiceCall> calls_;
};

}  // namespace engine
