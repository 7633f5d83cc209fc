/*
 * Copies the row template once for each inventory entry, then passes later amounts to the matching
 * row by material name. Start and Init both lead to Build, and subscribed_ records that it has
 * finished and whose event to leave in OnDestroy.
 */
#include "core/MiniDisplay.h"

#include "core/MaterialManager.h"
#include "engine/content/ObjectCodecs.h"
#include "engine/reflect/Reflect.h"

engine::RectTransform* MiniDisplay::Pivot() {
  if (!rectPivot) rectPivot = dynamic_cast<engine::RectTransform*>(&transform());
  return rectPivot.get();
}

void MiniDisplay::Start() {
  Pivot();
  if (MaterialManager::instance) Build(*MaterialManager::instance);
}

void MiniDisplay::Init() {
  if (MaterialManager::instance) Build(*MaterialManager::instance);
}

void MiniDisplay::Build(MaterialManager& inventory) {
  // Start and the loader's Init may both get here; the list is built once.
  if (subscribed_) return;
  Pivot();
  // Leaving here keeps subscribed_ unset, so a later Init can try again.
  if (!MiniDisplayElementObj) {
    Log::Error("MiniDisplay: no row template");
    return;
  }
  for (const auto& entry : inventory.inventory) {
    SceneObject& copy = world().Instantiate(*MiniDisplayElementObj, &transform());
    if (!copy.activeSelf()) copy.SetActive(true);
    MiniDisplayElement* row = copy.GetComponentInChildren<MiniDisplayElement>(true);
    if (!row) {
      Log::Error("MiniDisplay: the row template has no MiniDisplayElement");
      world().Destroy(copy);
      return;
    }
    row->SetParent(rectPivot.get());
    row->InitializeElement(entry.item.amount, entry.item.relatedMaterial ? entry.item.relatedMaterial->sprite : nullptr);
    elements[entry.key] = Ref<MiniDisplayElement>(row);
  }
  // Rows start from the amounts held now and follow the event afterwards. If the stored amounts
  // are restored later, each arrives as a change.
  inventory.OnInventoryItemValueUpdate.Add(this, &MiniDisplay::InventoryElementUpdated);
  subscribed_ = Ref<MaterialManager>(&inventory);
}

void MiniDisplay::OnDestroy() {
  // The inventory may be destroyed first, so the Ref is tested before the handler is removed.
  if (subscribed_) subscribed_->OnInventoryItemValueUpdate.Remove(this, &MiniDisplay::InventoryElementUpdated);
  subscribed_.reset();
}

void MiniDisplay::InventoryElementUpdated(const InventoryItem& item) {
  if (!item.relatedMaterial) return;
  auto it = elements.find(item.relatedMaterial->name());
  // Materials without a row, or whose row has been destroyed, are passed over.
  if (it == elements.end() || !it->second) return;
  it->second->SetParent(rectPivot.get());
  it->second->UpdateElement(item.amount);
}

REFLECT_TYPE(MiniDisplay, Behaviour) {
  t.field("MiniDisplayElementObj", &MiniDisplay::MiniDisplayElementObj);
  t.field("rectPivot", &MiniDisplay::rectPivot);
  t.method("Init", &MiniDisplay::Init);
}
