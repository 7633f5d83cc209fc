#pragma once
#include <memory>
#include <vector>

#include "app/autoplay/BotGoal.h"

namespace app {

class Bot;

// Every goal of the autoplay bot, the most urgent first.
std::vector<std::unique_ptr<BotGoal>> MakeGoals(Bot& bot);

}  // namespace app
