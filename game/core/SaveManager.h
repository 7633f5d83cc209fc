#pragma once
// The game's thin facade over the persistent key-value store. Every piece of progress is written
// the moment it changes, one key at a time, and read back when its owner is created or started.
// A missing key reads as its kind's default (0, 0.0 or the empty string); each reader decides
// what that means.
#include <optional>
#include <string>

#include "prelude.h"

class SaveManager : public Behaviour {
 public:
  void SaveInt(const std::string& name, int value);
  int LoadInt(const std::string& name);
  void SaveFloat(const std::string& name, float value);
  float LoadFloat(const std::string& name);
  void SaveString(const std::string& name, const std::string& value);
  std::string LoadString(const std::string& name);

  // True when the store holds `key`, whatever its kind (an int 0 counts).
  bool CheckIfKeyExist(const std::string& key);
  // Deletes every key in the store, whoever wrote it. The running game keeps its in-memory state.
  void ClearData();

  // Moments (idle production, timed gates, reminders) are kept as text in the one date-and-time
  // form of the game, to the second.
  void SaveDateTime(const std::string& name, const DateTime& value);
  // The stored moment; nullopt when the key is absent or its text does not parse.
  std::optional<DateTime> LoadDateTime(const std::string& name);
  static std::string DateTimeToText(const DateTime& value);
  static std::optional<DateTime> TextToDateTime(const std::string& text);

 private:
  engine::KeyValueStore& Store();
};
