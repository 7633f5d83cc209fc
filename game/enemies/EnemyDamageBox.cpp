#include "enemies/EnemyDamageBox.h"

REFLECT_TYPE(EnemyDamageBox, Behaviour) {
  t.field("damage", &EnemyDamageBox::damage);
  t.field("parent", &EnemyDamageBox::parent);
  t.field("nonLethal", &EnemyDamageBox::nonLethal);
}
