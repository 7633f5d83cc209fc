#pragma once
// What every spell shares: owned once its key is in the save store, whatever value it holds.
#include <string>

class MagicManager;

namespace spell {

// Whether the spell stored under `key` is owned.
bool Owned(const std::string& key);
// Stores the spell under `key` as owned (the value 1).
void StoreOwned(const std::string& key);

}  // namespace spell
