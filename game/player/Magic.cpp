/*
 * Lists the prize's four authored fields for reflection; it adds no behaviour.
 */
#include "player/Magic.h"

#include "engine/content/ObjectCodecs.h"
#include "engine/reflect/Reflect.h"

REFLECT_TYPE(Magic, Asset) {
  t.field("magicName", &Magic::magicName);
  t.field("collectable", &Magic::collectable);
  t.field("icon", &Magic::icon);
  t.field("mesh", &Magic::mesh);
}
