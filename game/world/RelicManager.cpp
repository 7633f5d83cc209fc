#include "world/RelicManager.h"

REFLECT_TYPE(RelicManager, Behaviour) {}
