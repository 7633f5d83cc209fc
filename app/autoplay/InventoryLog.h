#pragma once
// The autoplay bot's view of the inventory: it follows the current MaterialManager's changes,
// reports what was gathered and deposited in batches (a batch is printed once its amount has been
// still for a moment, so a stream of single pieces makes one line), remembers when the last
// deposit was made and passes each change on to whoever listens (the running goal).
#include <functional>
#include <map>
#include <string>

#include "engine/object/Ref.h"

class GameMaterial;
class MaterialManager;
struct InventoryItem;

namespace app {

class Bot;

class InventoryLog {
 public:
  using Listener = std::function<void(const std::string& material, int delta)>;

  // A gathering or deposit batch is reported once the amount has been still for this long.
  static constexpr float kBatchQuietSeconds = 1.5f;

  explicit InventoryLog(const Bot& bot) : bot_(bot) {}
  ~InventoryLog();
  InventoryLog(const InventoryLog&) = delete;
  InventoryLog& operator=(const InventoryLog&) = delete;

  // Follows MaterialManager::instance, whichever it is now (a scene load replaces it).
  void Follow();
  // Prints the batches that have gone quiet, or every open one.
  void Flush(bool all);
  int Held(const GameMaterial* material) const;
  // Game time of the last deposit (an amount that went down), 0 before any.
  float lastDeposit() const { return lastDeposit_; }
  void SetListener(Listener listener) { listener_ = std::move(listener); }

 private:
  struct Batch {
    int amount = 0;
    float lastChange = 0.0f;
  };

  void Unfollow();
  void OnChanged(const InventoryItem& item);

  const Bot& bot_;
  Listener listener_;
  engine::Ref<MaterialManager> inventory_;
  int handle_ = 0;
  std::map<std::string, int> known_;  // material name → amount last seen
  std::map<std::string, Batch> gained_;
  std::map<std::string, Batch> given_;
  float lastDeposit_ = 0.0f;
};

}  // namespace app
