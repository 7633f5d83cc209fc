/*
 * Gives reflection a name and number for each InteractionType value.
 */
#include "buildings/InteractionType.h"

#include "engine/reflect/Reflect.h"
#include "prelude.h"

REFLECT_ENUM(InteractionType, {"MaterialTaker", 0}, {"Entrance", 1}, {"NPC", 2});
