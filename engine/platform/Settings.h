#pragma once

#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Text settings: save path, service keys and tokens, tuning switches. Sources, strongest first:
// values set by the program (command line, tests), the environment (ISLEFORGE_ + the key upper-
// cased with every character other than a letter or digit turned into '_', so "save.path" is
// ISLEFORGE_SAVE_PATH), then the config file. Keys are case-sensitive.
//
// Secrets: a key marked with MarkSecret, or whose name ends in "key", "token", "secret" or
// "password" (any case), is a secret. Its value is never written to the log; show settings with
// Describe, which masks it. Reports about the file name the line number and, where there is one,
// the key, never the text of a value.
//
// Not thread-safe: load and set on the main thread before other threads read.
class Settings {
 public:
  // File format: one "key = value" per line; blank lines and lines starting with '#' are skipped;
  // spaces around key and value are trimmed; a value wrapped in double quotes loses them. A '#'
  // inside a value is part of the value (tokens may contain one). A later line for the same key
  // wins. Returns false (and changes nothing) when the file cannot be read.
  bool LoadFile(const std::string& path);
  void LoadText(std::string_view text, std::string_view sourceName = "settings");

  bool Has(const std::string& key) const;
  std::string Get(const std::string& key, const std::string& def = "") const;
  // A value that is not a whole number / a number / a truth value gives `def`.
  int GetInt(const std::string& key, int def = 0) const;
  float GetFloat(const std::string& key, float def = 0.0f) const;
  bool GetBool(const std::string& key, bool def = false) const;  // true/false, 1/0, yes/no, on/off
  void Set(const std::string& key, std::string value);
  std::vector<std::string> Keys() const;  // from the file and Set (the environment is not listed)

  void MarkSecret(const std::string& key);
  bool IsSecret(const std::string& key) const;
  // The value for logs and overlays: "***" for a secret that is set, "(not set)" for no value.
  std::string Describe(const std::string& key) const;

  static std::string EnvironmentName(std::string_view key);

  static Settings& Current();
  static void SetCurrent(Settings* settings);  // nullptr restores the process default (empty)

 private:
  const std::string* Find(const std::string& key, std::string& envValue) const;

  std::map<std::string, std::string> fileValues_;
  std::map<std::string, std::string> setValues_;
  std::set<std::string> secrets_;
};

}  // namespace engine
