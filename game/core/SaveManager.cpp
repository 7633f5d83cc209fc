/*
 * Forwards typed reads and writes to the world's key-value store and holds no copy of its own.
 * Moments take one extra step: they become text on the way in and are parsed on the way out, so
 * they sit in the store as ordinary strings.
 */
#include "core/SaveManager.h"

#include "engine/reflect/Reflect.h"

engine::KeyValueStore& SaveManager::Store() { return world().store(); }

void SaveManager::SaveInt(const std::string& name, int value) { Store().SetInt(name, value); }
// A stored 0 and a missing key both read as 0 here; CheckIfKeyExist tells them apart.
int SaveManager::LoadInt(const std::string& name) { return Store().GetInt(name, 0); }

void SaveManager::SaveFloat(const std::string& name, float value) { Store().SetFloat(name, value); }
float SaveManager::LoadFloat(const std::string& name) { return Store().GetFloat(name, 0.0f); }

void SaveManager::SaveString(const std::string& name, const std::string& value) { Store().SetString(name, value); }
std::string SaveManager::LoadString(const std::string& name) { return Store().GetString(name, ""); }

bool SaveManager::CheckIfKeyExist(const std::string& key) { return Store().HasKey(key); }

void SaveManager::ClearData() { Store().DeleteAll(); }

std::string SaveManager::DateTimeToText(const DateTime& value) { return value.ToString(); }

std::optional<DateTime> SaveManager::TextToDateTime(const std::string& text) { return DateTime::Parse(text); }

void SaveManager::SaveDateTime(const std::string& name, const DateTime& value) {
  SaveString(name, DateTimeToText(value));
}

std::optional<DateTime> SaveManager::LoadDateTime(const std::string& name) {
  // Checked first, so an absent key gives nullopt without the empty default text reaching the
  // parser.
  if (!CheckIfKeyExist(name)) return std::nullopt;
  return TextToDateTime(LoadString(name));
}

REFLECT_TYPE(SaveManager, Behaviour) { t.method("ClearData", &SaveManager::ClearData); }
