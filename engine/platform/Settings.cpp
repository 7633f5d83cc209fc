/*
 * Keeps text settings in one map filled from config text and another filled by Set, and answers
 * every value lookup through Find, which also asks the environment. The typed getters take their
 * text from Get and parse it on each call, so a missing value and a malformed one both end in the
 * caller's default. Loading adds to what is already there: keys that the new text does not mention
 * keep their values.
 */
#include "engine/platform/Settings.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <charconv>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "engine/platform/Log.h"
#include "engine/platform/System.h"

namespace engine {
namespace {

// Not owned. The release store and acquire load let a thread that sees the pointer also see the
// settings filled in before SetCurrent.
std::atomic<Settings*> g_current{nullptr};

// Returns a view into `s`, so the text behind it must outlive the result. '\r' counts as space
// because LoadText splits on '\n' alone, which leaves one on every CRLF line.
std::string_view Trim(std::string_view s) {
  auto space = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
  while (!s.empty() && space(s.front())) s.remove_prefix(1);
  while (!s.empty() && space(s.back())) s.remove_suffix(1);
  return s;
}

std::string Lower(std::string_view s) {
  std::string out(s);
  // std::tolower is undefined for negative values, which a plain char may hold, hence the unsigned
  // cast.
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

bool EndsWith(std::string_view s, std::string_view suffix) {
  return s.size() >= suffix.size() && s.substr(s.size() - suffix.size()) == suffix;
}

std::string_view Unquote(std::string_view value) {
  // Needs two characters, so a lone quote does not serve as both ends. One pair comes off, and
  // spaces inside it survive because trimming came first.
  if (value.size() >= 2 && value.front() == '"' && value.back() == '"') return value.substr(1, value.size() - 2);
  return value;
}

}  // namespace

bool Settings::LoadFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return false;
  std::ostringstream text;
  text << file.rdbuf();
  LoadText(text.str(), path);
  return true;
}

void Settings::LoadText(std::string_view text, std::string_view sourceName) {
  int lineNumber = 0;
  while (!text.empty()) {
    const size_t end = text.find('\n');
    const std::string_view raw = text.substr(0, end);
    // A last line without '\n' empties `text` here. npos + 1 would wrap to 0 and read the same
    // line forever.
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    ++lineNumber;

    const std::string_view line = Trim(raw);
    if (line.empty() || line.front() == '#') continue;
    const size_t equals = line.find('=');
    // Without '=' the key comes out empty.
    const std::string key(Trim(line.substr(0, equals == std::string_view::npos ? 0 : equals)));
    if (equals == std::string_view::npos || key.empty()) {
      // The line may be a secret typed without its key: say where it is, never what it says.
      Log::Warning(std::string(sourceName) + ":" + std::to_string(lineNumber) +
                   ": ignored, expected \"key = value\"");
      continue;
    }
    // Also finds keys from an earlier load, so a second file that overrides the first warns for
    // each shared key.
    if (fileValues_.count(key)) {
      Log::Warning(std::string(sourceName) + ":" + std::to_string(lineNumber) + ": \"" + key +
                   "\" is set again; the later line wins");
    }
    // Split at the first '=': "token=a=b" stores "a=b" under "token".
    fileValues_[key] = std::string(Unquote(Trim(line.substr(equals + 1))));
  }
}

// Different keys can share a name: "save.path" and "save_path" both read ISLEFORGE_SAVE_PATH.
std::string Settings::EnvironmentName(std::string_view key) {
  std::string name = "ISLEFORGE_";
  for (char c : key) {
    const auto u = static_cast<unsigned char>(c);
    name += std::isalnum(u) ? static_cast<char>(std::toupper(u)) : '_';
  }
  return name;
}

// The result points into a map or at `envValue`, so the caller keeps that string alive while using
// it. A variable that is set but empty still counts and hides the file's value.
const std::string* Settings::Find(const std::string& key, std::string& envValue) const {
  if (auto it = setValues_.find(key); it != setValues_.end()) return &it->second;
  if (const char* env = std::getenv(EnvironmentName(key).c_str())) {
    envValue = env;
    return &envValue;
  }
  if (auto it = fileValues_.find(key); it != fileValues_.end()) return &it->second;
  return nullptr;
}

bool Settings::Has(const std::string& key) const {
  std::string env;
  return Find(key, env) != nullptr;
}

std::string Settings::Get(const std::string& key, const std::string& def) const {
  std::string env;
  const std::string* value = Find(key, env);
  return value ? *value : def;
}

int Settings::GetInt(const std::string& key, int def) const {
  const std::string text(Trim(Get(key)));
  int value = 0;
  // from_chars refuses a leading '+', so it is stepped over.
  const char* first = text.data() + (!text.empty() && text[0] == '+' ? 1 : 0);
  const auto [end, error] = std::from_chars(first, text.data() + text.size(), value);
  // The parse must reach the end of the text: "12px" stops at 'p' and gives `def`, as does
  // "3000000000", which overflows a 32-bit int.
  return error == std::errc() && end == text.data() + text.size() && !text.empty() ? value : def;
}

float Settings::GetFloat(const std::string& key, float def) const {
  const std::string text(Trim(Get(key)));
  float value = 0.0f;
  const char* first = text.data() + (!text.empty() && text[0] == '+' ? 1 : 0);
  const auto [end, error] = system::ParseFloat(first, text.data() + text.size(), value);
  return error == std::errc() && end == text.data() + text.size() && !text.empty() ? value : def;
}

bool Settings::GetBool(const std::string& key, bool def) const {
  const std::string text = Lower(Trim(Get(key)));
  if (text == "true" || text == "1" || text == "yes" || text == "on") return true;
  if (text == "false" || text == "0" || text == "no" || text == "off") return false;
  return def;
}

void Settings::Set(const std::string& key, std::string value) { setValues_[key] = std::move(value); }

// The set merges keys present in both maps and returns them sorted.
std::vector<std::string> Settings::Keys() const {
  std::set<std::string> keys;
  for (const auto& [key, value] : fileValues_) keys.insert(key);
  for (const auto& [key, value] : setValues_) keys.insert(key);
  return {keys.begin(), keys.end()};
}

void Settings::MarkSecret(const std::string& key) { secrets_.insert(key); }

bool Settings::IsSecret(const std::string& key) const {
  if (secrets_.count(key)) return true;
  const std::string lower = Lower(key);
  // No separator is needed before the ending, so "monkey" is masked too.
  return EndsWith(lower, "key") || EndsWith(lower, "token") || EndsWith(lower, "secret") ||
         EndsWith(lower, "password");
}

std::string Settings::Describe(const std::string& key) const {
  if (!Has(key)) return "(not set)";
  return IsSecret(key) ? "***" : Get(key);
}

Settings& Settings::Current() {
  static Settings defaults;
  Settings* settings = g_current.load(std::memory_order_acquire);
  return settings ? *settings : defaults;
}

void Settings::SetCurrent(Settings* settings) { g_current.store(settings, std::memory_order_release); }

}  // namespace engine
