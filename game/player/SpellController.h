#pragma once
// Marks an object that belongs to one of the hero's spells (the sword, the blizzard area).
#include "prelude.h"

class SpellController : public Behaviour {};
