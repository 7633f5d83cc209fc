#pragma once
// Now and then, when a loot pile shows its offer near by, the bot walks onto it and watches the
// rewarded video that comes up, as a player would: it stands still while the advert card shows
// (headless the card closes by itself once the video has run), waits for the material to fly in
// and notes what the video paid. The heal pile is worth the walk only when the hero is hurt.
#include <string>

#include "app/autoplay/BotGoal.h"
#include "engine/object/Ref.h"

class RVMapLoot;

namespace app {

class Bot;

class LootPileGoal : public BotGoal {
 public:
  // A player watches a video now and then, not at every pile he passes.
  static constexpr float kBetweenVideos = 150.0f;
  // Piles further away than this are not worth the walk.
  static constexpr float kReach = 45.0f;
  // Standing this close to the pile's middle is standing on it.
  static constexpr float kOnPile = 0.6f;
  // The card should have come and gone by then.
  static constexpr float kVideoLimit = 20.0f;
  // From the card closing to the last piece in hand (1 s, thirty pieces over 0.9 s, their flight).
  static constexpr float kRewardSeconds = 3.0f;
  // The heal pile is worth it below this share of full health.
  static constexpr float kHurt = 0.5f;

  explicit LootPileGoal(Bot& bot) : bot_(bot) {}

  const char* Name() const override { return "watch a video at a loot pile"; }
  bool Wants(float now) override;
  void Start() override;
  Status Tick() override;
  void Stop() override { pile_.reset(); }
  const char* Activity() const override;
  void OnInventoryChange(const std::string& material, int delta) override;

 private:
  enum class Phase { Walking, Watching, Rewarded };

  bool Worth(RVMapLoot& pile) const;
  bool AdvertShowing();
  Status Walk(RVMapLoot& pile);
  void Report(RVMapLoot& pile);

  Bot& bot_;
  engine::Ref<RVMapLoot> pile_;
  Phase phase_ = Phase::Walking;
  float phaseAt_ = 0.0f;
  float nextVideo_ = 0.0f;
  float healthBefore_ = 0.0f;
  int gained_ = 0;
};

}  // namespace app
