#pragma once
// The HUD material list: one row per material, in inventory order, each following its amount
// through the inventory's change event.
#include <map>
#include <string>

#include "core/GameMaterial.h"
#include "core/MiniDisplayElement.h"
#include "engine/ui/RectTransform.h"
#include "prelude.h"

class MaterialManager;

class MiniDisplay : public Behaviour {
 public:
  // Template of one row; carries a MiniDisplayElement. Kept inactive in the scene so that it is
  // not itself a row; the copies are switched on.
  Ref<SceneObject> MiniDisplayElementObj;
  // Where the rows are laid out; the display's own rectangle when unset.
  Ref<engine::RectTransform> rectPivot;
  // Material asset name → its row.
  std::map<std::string, Ref<MiniDisplayElement>> elements;

  void Start() override;
  void OnDestroy() override;

  // Builds the rows and follows the inventory; the scene loader calls it once the world is in.
  void Init();
  void InventoryElementUpdated(const InventoryItem& item);

 private:
  engine::RectTransform* Pivot();
  void Build(MaterialManager& inventory);

  Ref<MaterialManager> subscribed_;
};
