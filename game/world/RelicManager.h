#pragma once
// The relics and their sanctuaries; the full behaviour is still to come. The level manager
// keeps a reference to it for the quests.
#include "prelude.h"

class RelicManager : public Behaviour {};
