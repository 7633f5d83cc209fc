/*
 * Registers a conversation's lines so they can be reached by name.
 */
#include "world/DialogueSequence.h"

#include "engine/reflect/Reflect.h"

REFLECT_TYPE(DialogueSequence, Asset) { t.field("messages", &DialogueSequence::messages); }
