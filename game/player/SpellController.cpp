#include "player/SpellController.h"

#include "engine/reflect/Reflect.h"

REFLECT_TYPE(SpellController, Behaviour) {}
