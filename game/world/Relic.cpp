/*
 * Exposes a relic's authored fields to reflection under the names used in its data.
 */
#include "world/Relic.h"

#include "engine/content/ObjectCodecs.h"
#include "engine/reflect/Reflect.h"

REFLECT_TYPE(Relic, Asset) {
  t.field("relicName", &Relic::relicName);
  t.field("mesh", &Relic::mesh);
  t.field("icon", &Relic::icon);
  t.field("attribute", &Relic::attribute);
  t.field("attributeValue", &Relic::attributeValue);
}
