#include "player/LifeManager.h"

REFLECT_TYPE(LifeManager, Behaviour) {}
