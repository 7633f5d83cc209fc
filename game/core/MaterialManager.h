#pragma once
// The inventory: one amount per material kind, keyed by the material's asset name. Every change
// is announced through OnInventoryItemValueUpdate and saved at once under that name, so a
// restart right after a deposit shows the reduced amount.
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "core/GameMaterial.h"
#include "prelude.h"

class SaveManager;

class MaterialManager : public Behaviour {
 public:
  using EventHandler = Event<const InventoryItem&>;

  // Material asset name → item, in the order the materials were loaded. Items never move, so
  // handlers and building sites may hold on to them.
  class Inventory {
   public:
    struct Entry {
      std::string key;
      InventoryItem item;
    };
    InventoryItem* Find(std::string_view key);
    const InventoryItem* Find(std::string_view key) const;
    bool Contains(std::string_view key) const { return Find(key) != nullptr; }
    // The amount held, 0 for a key that is not there.
    int AmountOf(std::string_view key) const;
    InventoryItem& Add(std::string key, InventoryItem item);
    void Clear() { entries_.clear(); }
    size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }
    auto begin() { return entries_.begin(); }
    auto end() { return entries_.end(); }
    auto begin() const { return entries_.begin(); }
    auto end() const { return entries_.end(); }

   private:
    std::deque<Entry> entries_;
  };

  static inline MaterialManager* instance = nullptr;
  static constexpr const char* kMaterialFolder = "GameMaterial";
  // How much of every material the developer shortcut and console action add.
  static constexpr int kDeveloperAmount = 500;
  // The setting that turns developer mode on (`--dev`, or ISLEFORGE_DEVELOPER=1).
  static constexpr const char* kDeveloperSetting = "developer";

  Inventory inventory;
  // Raised after every change of an amount, with the changed item.
  EventHandler OnInventoryItemValueUpdate;
  // Every material of the "GameMaterial" folder, in load order (by asset name).
  std::vector<GameMaterial*> materials;

  void Awake() override;
  void Start() override;
  // Developer shortcut: in developer mode the space key adds 500 of every material.
  void Update() override;
  void OnDestroy() override;

  // Adds `amount` (any sign) to the material. Amounts are not bounded by the game; they stop at
  // the limits of a 32-bit integer instead of wrapping round.
  void Modify(GameMaterial* targetMaterial, int amount);
  // Takes `amount` away when that much is held; otherwise returns false and changes nothing.
  bool Remove(GameMaterial* targetMaterial, int amount);
  Inventory& GetInventory() { return inventory; }
  // Developer action: 500 of every material.
  void AddResources();
  static bool DeveloperMode();
  // One of the materials, drawn uniformly; null when there are none.
  GameMaterial* GetRandomMaterial();

 private:
  InventoryItem* ItemFor(GameMaterial* material, const char* operation);
  void Changed(InventoryItem& item);
  static SaveManager* Store();
};
