/*
 * Registers a behaviour with no fields or methods to reflect.
 */
#include "player/SpellController.h"

#include "engine/content/ObjectCodecs.h"
#include "engine/reflect/Reflect.h"

REFLECT_TYPE(SpellController, Behaviour) {}
