/*
 * Replaces known secrets in text and JSON with the mask; a secret is known only from the moment
 * Add has received it.
 */
#include "engine/sdk/Redactor.h"

#include <algorithm>

namespace engine {

void Redactor::Add(std::string secret) {
  if (secret.empty() || std::find(secrets_.begin(), secrets_.end(), secret) != secrets_.end()) return;
  secrets_.push_back(std::move(secret));
  std::stable_sort(secrets_.begin(), secrets_.end(),
                   [](const std::string& a, const std::string& b) { return a.size() > b.size(); });
}

std::string Redactor::Scrub(std::string text) const {
  for (const std::string& secret : secrets_) {
    // The search resumes after the inserted mask, so a secret such as "red", itself part of the
    // mask, cannot match there again and loop forever.
    for (size_t at = text.find(secret); at != std::string::npos; at = text.find(secret, at + kMask.size()))
      text.replace(at, secret.size(), kMask);
  }
  return text;
}

void Redactor::Scrub(nlohmann::json& document) const {
  if (secrets_.empty()) return;
  if (document.is_string()) {
    document = Scrub(document.get<std::string>());
  } else if (document.is_array()) {
    for (auto& item : document) Scrub(item);
  } else if (document.is_object()) {
    // Keys cannot be changed in place, so the object is rebuilt. If two keys scrub to the same
    // text, the later one's value stays.
    nlohmann::json cleaned = nlohmann::json::object();
    for (auto& [key, value] : document.items()) {
      nlohmann::json v = value;
      Scrub(v);
      cleaned[Scrub(key)] = std::move(v);
    }
    document = std::move(cleaned);
  }
}

std::string Redactor::Describe(std::string_view secret) {
  return secret.empty() ? "<empty>" : std::string(kMask);
}

}  // namespace engine
