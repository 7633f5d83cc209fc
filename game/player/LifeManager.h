#pragma once
// The hero's health and armour; the full behaviour is still to come. The attribute manager
// only keeps a reference to it.
#include "prelude.h"

class LifeManager : public Behaviour {};
