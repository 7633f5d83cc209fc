#include "world/RelicManager.h"

#include "engine/reflect/Reflect.h"

REFLECT_TYPE(RelicManager, Behaviour) {}
