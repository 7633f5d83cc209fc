/*
 * Registers the fields of the damage record; Enemy::Start overwrites `damage` on the box it refers
 * to.
 */
#include "enemies/EnemyDamageBox.h"

#include "engine/content/ObjectCodecs.h"
#include "engine/reflect/Reflect.h"

REFLECT_TYPE(EnemyDamageBox, Behaviour) {
  t.field("damage", &EnemyDamageBox::damage);
  t.field("parent", &EnemyDamageBox::parent);
  t.field("nonLethal", &EnemyDamageBox::nonLethal);
}
