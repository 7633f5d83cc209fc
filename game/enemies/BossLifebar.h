#pragma once
// The boss health bar; the full behaviour is still to come. The level manager keeps a
// reference to it for the bosses.
#include "prelude.h"

class BossLifebar : public Behaviour {};
