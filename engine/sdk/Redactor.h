#pragma once
// Keys and tokens handed to the services. Whatever the services record (the call log, the
// outbox) passes through Scrub, so a secret that slips into an argument or an event field is
// replaced by "<redacted>" instead of being written down.
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {

class Redactor {
 public:
  static constexpr std::string_view kMask = "<redacted>";

  void Add(std::string secret);  // empty values are ignored
  bool empty() const { return secrets_.empty(); }

  std::string Scrub(std::string text) const;
  // Every string in the document, object keys included.
  void Scrub(nlohmann::json& document) const;

  // What a call log shows for a secret argument: the mask, or "<empty>" when nothing was given
  // (so a missing key is still visible).
  static std::string Describe(std::string_view secret);

 private:
  std::vector<std::string> secrets_;  // longest first, so a longer secret is masked whole
};

}  // namespace engine
