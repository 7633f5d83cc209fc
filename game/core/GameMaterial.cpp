/*
 * Registers the data fields of the material asset and of the plain material-and-amount pair, which
 * has no base type.
 */
#include "core/GameMaterial.h"

#include "engine/content/ObjectCodecs.h"
#include "engine/reflect/Reflect.h"

REFLECT_TYPE(GameMaterial, Asset) {
  t.field("id", &GameMaterial::id);
  t.field("particleMesh", &GameMaterial::particleMesh);
  t.field("sprite", &GameMaterial::sprite);
  t.field("pilePF", &GameMaterial::pilePF);
  t.field("pileMesh", &GameMaterial::pileMesh);
}

REFLECT_TYPE(InventoryItem, void) {
  t.field("relatedMaterial", &InventoryItem::relatedMaterial);
  // The flag sets 0 as the lowest amount.
  t.field("amount", &InventoryItem::amount, engine::kNotNegative);
}
