#pragma once
// Empties the idle buildings: once one of them holds a fair amount (or is full) and its
// collection point is open, the bot walks into it and stays until the store has poured out.
#include <string>

#include "app/autoplay/BotGoal.h"
#include "engine/object/Ref.h"

class IdlerBuilding;

namespace app {

class Bot;

class CollectGeneratorGoal : public BotGoal {
 public:
  // Fewer units than this (unless the store is full) are not worth the walk.
  static constexpr int kWorthCollecting = 20;

  explicit CollectGeneratorGoal(Bot& bot) : bot_(bot) {}

  const char* Name() const override { return "collect from a generator"; }
  bool Wants(float now) override;
  void Start() override;
  Status Tick() override;
  void Stop() override { building_.reset(); }
  const char* Activity() const override { return "walking to a generator"; }

 private:
  bool Worth(const IdlerBuilding& building) const;

  Bot& bot_;
  engine::Ref<IdlerBuilding> building_;
  int amount_ = 0;
};

}  // namespace app
