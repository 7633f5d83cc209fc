#include "world/Land.h"

void Land::Init() {}

REFLECT_TYPE(Land, Behaviour) { t.method("Init", &Land::Init); }
