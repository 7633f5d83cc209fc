/*
 * Answers questions about the recorded service calls by scanning them in the order they were made;
 * the queries return copies or counts, so the log itself stays unchanged.
 */
#include "engine/sdk/CallLog.h"

#include <algorithm>

namespace engine {

std::vector<ServiceCall> CallLog::Of(std::string_view service) const {
  std::vector<ServiceCall> out;
  for (const ServiceCall& c : calls_)
    if (c.service == service) out.push_back(c);
  return out;
}

int CallLog::Count(std::string_view service, std::string_view call) const {
  return static_cast<int>(std::count_if(calls_.begin(), calls_.end(), [&](const ServiceCall& c) {
    return c.service == service && c.call == call;
  }));
}

std::vector<std::string> CallLog::Lines() const {
  std::vector<std::string> out;
  out.reserve(calls_.size());
  for (const ServiceCall& c : calls_) out.push_back(c.service + "." + c.call + "(" + c.args + ")");
  return out;
}

bool CallLog::Mentions(std::string_view text) const {
  // An empty text is found at position 0 of any string, so without this line it would match as
  // soon as the log held one entry.
  if (text.empty()) return false;
  return std::any_of(calls_.begin(), calls_.end(), [&](const ServiceCall& c) {
    return c.service.find(text) != std::string::npos || c.call.find(text) != std::string::npos ||
           c.args.find(text) != std::string::npos;
  });
}

}  // namespace engine
