#pragma once
// The goals' common look-up: of the world's objects of one kind that a goal would walk to, the
// one nearest the hero on the ground.
#include <limits>

#include "app/autoplay/Bot.h"
#include "engine/core/World.h"

namespace app {

// The object of kind T nearest the hero (and nearer than `within`) that `keep` accepts, or null.
// `keep` is asked only about objects nearer than the best so far.
template <class T, class Keep>
T* Nearest(const Bot& bot, Keep keep, float within = std::numeric_limits<float>::max()) {
  const engine::Vector3 at = bot.HeroPosition();
  T* best = nullptr;
  for (T* candidate : bot.world().FindAll<T>()) {
    const float d = Bot::Flat(candidate->transform().position(), at);
    if (d < within && keep(*candidate)) {
      within = d;
      best = candidate;
    }
  }
  return best;
}

}  // namespace app
