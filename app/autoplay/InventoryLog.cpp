/*
 * Turns the inventory's change events into signed differences per material, which go to the
 * listener at once and into batches that Flush prints later. Follow has to run again after the
 * manager is replaced, since it moves the subscription and takes stock of the new amounts. Gains
 * and losses are batched apart, so one never cancels the other in the printed lines.
 */
#include "app/autoplay/InventoryLog.h"

#include <cstdlib>

#include "app/autoplay/Bot.h"
#include "core/GameMaterial.h"
#include "core/MaterialManager.h"
#include "engine/run/Time.h"

using engine::Time;

namespace app {

namespace {
std::string MaterialName(const GameMaterial* m) { return m ? m->name() : std::string("?"); }
}  // namespace

InventoryLog::~InventoryLog() { Unfollow(); }

void InventoryLog::Follow() {
  MaterialManager* current = MaterialManager::instance;
  if (inventory_.get() == current) return;
  Unfollow();
  if (!current) return;
  inventory_ = current;
  // Amounts already held become the baseline: with 40 known, an update to 43 reports +3 and not
  // 43.
  for (const auto& entry : current->inventory) known_[entry.key] = entry.item.amount;
  handle_ = current->OnInventoryItemValueUpdate.Add([this](const InventoryItem& i) { OnChanged(i); });
}

void InventoryLog::Unfollow() {
  if (MaterialManager* m = inventory_.get()) m->OnInventoryItemValueUpdate.Remove(handle_);
  inventory_.reset();
  handle_ = 0;
}

void InventoryLog::OnChanged(const InventoryItem& item) {
  const std::string name = MaterialName(item.relatedMaterial);
  const int delta = item.amount - known_[name];
  known_[name] = item.amount;
  if (delta == 0) return;
  Batch& batch = delta > 0 ? gained_[name] : given_[name];
  batch.amount += std::abs(delta);
  batch.lastChange = Time::time;
  if (delta < 0) lastDeposit_ = Time::time;
  if (listener_) listener_(name, delta);
}

void InventoryLog::Flush(bool all) {
  auto flush = [&](std::map<std::string, Batch>& batches, const char* verb) {
    for (auto& [name, batch] : batches) {
      // An amount of 0 marks a batch already printed; its entry stays in the map for reuse.
      if (batch.amount == 0 || (!all && Time::time - batch.lastChange < kBatchQuietSeconds)) continue;
      bot_.Print(std::string(verb) + " " + std::to_string(batch.amount) + " " + name + " (inventory " +
                 std::to_string(known_[name]) + ")");
      batch.amount = 0;
    }
  };
  flush(gained_, "gathered");
  flush(given_, "deposited");
}

int InventoryLog::Held(const GameMaterial* material) const {
  const MaterialManager* m = inventory_.get();
  return m && material ? m->inventory.AmountOf(material->name()) : 0;
}

}  // namespace app
