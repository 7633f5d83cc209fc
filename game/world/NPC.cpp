#include "world/NPC.h"

#include "engine/content/ObjectCodecs.h"
#include "engine/reflect/Reflect.h"

// The protected spot is authored in the scene data.
struct NPCReflection {
  static constexpr auto kDialogueSpot = &NPC::dialogueSpot;
};

REFLECT_TYPE(NPC, Behaviour) { t.field("dialogueSpot", NPCReflection::kDialogueSpot); }
