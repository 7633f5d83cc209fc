#include "app/autoplay/Goals.h"

#include "app/autoplay/Bot.h"
#include "app/autoplay/BossFightGoal.h"
#include "app/autoplay/ChallengeGoal.h"
#include "app/autoplay/CollectGeneratorGoal.h"
#include "app/autoplay/DiscoverLandGoal.h"
#include "app/autoplay/DungeonVisitGoal.h"
#include "app/autoplay/FightCampsGoal.h"
#include "app/autoplay/GatherGoal.h"
#include "app/autoplay/LandNavigator.h"
#include "app/autoplay/LeaveInteriorGoal.h"
#include "app/autoplay/LootPileGoal.h"
#include "app/autoplay/OpenChestGoal.h"
#include "app/autoplay/SanctuaryVisitGoal.h"
#include "app/autoplay/TalkGoal.h"

namespace app {

// The order is the priority: whenever the bot is free it starts the first goal that wants to go.
// A new goal is one line here (and its include above).
std::vector<std::unique_ptr<BotGoal>> MakeGoals(Bot& bot) {
  std::vector<std::unique_ptr<BotGoal>> goals;
  // Walks reach other lands over their bridges.
  bot.SetNavigator(std::make_unique<LandNavigator>());
  // First: while a conversation is on screen nothing else can move the hero.
  goals.push_back(std::make_unique<TalkGoal>(bot));
  // A challenge or a boss, when the hero is whole, before the camps (which always want him).
  goals.push_back(std::make_unique<ChallengeGoal>(bot));
  goals.push_back(std::make_unique<BossFightGoal>(bot));
  goals.push_back(std::make_unique<FightCampsGoal>(bot));
  goals.push_back(std::make_unique<OpenChestGoal>(bot));
  goals.push_back(std::make_unique<SanctuaryVisitGoal>(bot));
  goals.push_back(std::make_unique<DungeonVisitGoal>(bot));
  goals.push_back(std::make_unique<LootPileGoal>(bot));
  goals.push_back(std::make_unique<CollectGeneratorGoal>(bot));
  goals.push_back(std::make_unique<DiscoverLandGoal>(bot));
  // Nothing left to do in a room: back outdoors, where the rest of the game is.
  goals.push_back(std::make_unique<LeaveInteriorGoal>(bot));
  // Last: there is nearly always something to gather.
  goals.push_back(std::make_unique<GatherGoal>(bot));
  return goals;
}

}  // namespace app
