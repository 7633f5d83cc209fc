/*
 * Registers a quest's reward and required material as fields for reflection.
 */
#include "world/QuestData.h"

#include "engine/content/ObjectCodecs.h"
#include "engine/reflect/Reflect.h"
#include "world/Relic.h"

REFLECT_TYPE(QuestData, Asset) {
  t.field("reward", &QuestData::reward);
  t.field("need", &QuestData::need);
}
