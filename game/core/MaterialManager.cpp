/*
 * Keeps the material amounts in memory and passes each change on to listeners and the save store.
 * Awake loads the materials and gives each an item at 0, then Start adds the stored amounts, so it
 * needs the hub and its store to be ready by then. Modify and Remove both look the item up through
 * ItemFor, work out the new amount and finish in Changed.
 */
#include "core/MaterialManager.h"

#include <cstdint>
#include <limits>

#include "core/LevelManager.h"
#include "core/SaveManager.h"
#include "engine/input/Input.h"
#include "engine/platform/Settings.h"
#include "engine/reflect/Reflect.h"

namespace {

// Amounts stop at the limits of their 32-bit range instead of wrapping round.
int Saturate(int64_t value) {
  // Callers add in 64 bits first, so the overflow is still visible here: 2147483647 + 500 arrives
  // as 2147484147 and comes back as 2147483647.
  if (value > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
  if (value < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
  return static_cast<int>(value);
}

}  // namespace

// ---- Inventory ----

InventoryItem* MaterialManager::Inventory::Find(std::string_view key) {
  for (Entry& e : entries_)
    if (e.key == key) return &e.item;
  return nullptr;
}

const InventoryItem* MaterialManager::Inventory::Find(std::string_view key) const {
  for (const Entry& e : entries_)
    if (e.key == key) return &e.item;
  return nullptr;
}

int MaterialManager::Inventory::AmountOf(std::string_view key) const {
  const InventoryItem* item = Find(key);
  return item ? item->amount : 0;
}

InventoryItem& MaterialManager::Inventory::Add(std::string key, InventoryItem item) {
  // A known key is overwritten in place, so its position and address stay the same and no second
  // entry appears.
  if (InventoryItem* existing = Find(key)) {
    *existing = item;
    return *existing;
  }
  // A deque does not move its elements when one is added at the end, which keeps references to
  // earlier items valid. Clear does end them.
  entries_.push_back({std::move(key), item});
  return entries_.back().item;
}

// ---- MaterialManager ----

SaveManager* MaterialManager::Store() {
  LevelManager* hub = LevelManager::instance;
  return hub && hub->saveManager ? hub->saveManager.get() : nullptr;
}

void MaterialManager::Awake() {
  instance = this;
  materials = Resources::LoadAll<GameMaterial>(kMaterialFolder);
  inventory.Clear();
  for (GameMaterial* m : materials) inventory.Add(m->name(), InventoryItem{m, 0});
}

void MaterialManager::Start() {
  // Restoring goes through Modify, so the HUD hears every amount and the store gets it back.
  SaveManager* store = Store();
  // Items stand at 0 after Awake, so adding a stored 40 restores 40. Without a store, 0 is added
  // and the change is still announced.
  for (size_t i = 0; i < inventory.size() && i < materials.size(); ++i)
    Modify(materials[i], store ? store->LoadInt(materials[i]->name()) : 0);
}

void MaterialManager::Update() {
  // A player's space bar must never fill the inventory by accident.
  if (engine::Input::GetKeyDown(engine::KeyCode::Space) && DeveloperMode()) AddResources();
}

// The setting is read anew on each call; Update asks for it only on a frame where space went down.
bool MaterialManager::DeveloperMode() { return engine::Settings::Current().GetBool(kDeveloperSetting); }

void MaterialManager::OnDestroy() {
  if (instance == this) instance = nullptr;
}

// The operation name serves only the log message. A null or unknown material gives null, and the
// callers then change nothing.
InventoryItem* MaterialManager::ItemFor(GameMaterial* material, const char* operation) {
  InventoryItem* item = material ? inventory.Find(material->name()) : nullptr;
  if (!item)
    Log::Error(std::string("MaterialManager.") + operation + ": '" + (material ? material->name() : "null") +
               "' is not one of the loaded materials");
  return item;
}

void MaterialManager::Changed(InventoryItem& item) {
  // Listeners run before the save, so they see the new amount while the store still holds the old
  // one.
  OnInventoryItemValueUpdate.Invoke(item);
  if (SaveManager* store = Store()) store->SaveInt(item.relatedMaterial->name(), item.amount);
}

void MaterialManager::Modify(GameMaterial* targetMaterial, int amount) {
  InventoryItem* item = ItemFor(targetMaterial, "Modify");
  if (!item) return;
  // Nothing checks what is held, unlike in Remove: 10 modified by -15 becomes -5.
  item->amount = Saturate(static_cast<int64_t>(item->amount) + amount);
  Changed(*item);
}

bool MaterialManager::Remove(GameMaterial* targetMaterial, int amount) {
  InventoryItem* item = ItemFor(targetMaterial, "Remove");
  // Holding 10, a request for 10 succeeds and leaves 0, while one for 11 returns false with no
  // event and no save.
  if (!item || item->amount < amount) return false;
  item->amount = Saturate(static_cast<int64_t>(item->amount) - amount);
  Changed(*item);
  return true;
}

void MaterialManager::AddResources() {
  for (GameMaterial* m : materials) Modify(m, kDeveloperAmount);
}

GameMaterial* MaterialManager::GetRandomMaterial() {
  if (materials.empty()) return nullptr;
  // Relies on Range leaving out its upper bound: 3 materials need an index from 0 to 2.
  return materials[static_cast<size_t>(Random::Range(0, static_cast<int>(materials.size())))];
}

ENGINE_STATIC_RESET(MaterialManager) { MaterialManager::instance = nullptr; }

REFLECT_TYPE(MaterialManager, Behaviour) {
  t.method("AddResources", &MaterialManager::AddResources, engine::kConsoleFunction);
  t.staticField("instance", &MaterialManager::instance);
}
