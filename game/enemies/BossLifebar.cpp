#include "enemies/BossLifebar.h"

REFLECT_TYPE(BossLifebar, Behaviour) {}
