#pragma once
// Walks the hero from one land to another over the bridges: when the target stands on another
// land it finds the chain of built bridges that leads there, walks to the near end of the first,
// straight over it, and on to the next; on one land it walks as the plain navigator does (through
// the fence's gate, round what stands in the way).
#include <utility>
#include <vector>

#include "app/autoplay/Navigator.h"
#include "engine/object/Ref.h"

class Bridge;
class Land;

namespace app {

class LandNavigator : public Navigator {
 public:
  // How far beyond a bridge's last plank its end is, on firm ground.
  static constexpr float kEndBeyond = 2.5f;
  // Close enough to a bridge's end to walk on.
  static constexpr float kEndReached = 1.0f;
  // Lands and bridges are looked at again this often (they rise and build while the bot plays).
  static constexpr float kRescanSeconds = 1.0f;

  void Route(Bot& bot, const engine::Vector3& target) override;
  // Over the bridges: to the first bridge's entry, over it, and on, to the target.
  float WayLeft(Bot& bot, const engine::Vector3& target) override;

  // A bridge is walkable once every plank has grown and the barrier at its near end is gone.
  static bool Open(const Bridge& bridge);
  // The land under a point: the first island's ground is land 0; -1 on a bridge or over the sea.
  static int LandUnder(const engine::Vector3& at);
  // Whether the hero has to cross a bridge to reach `target`.
  bool Crossing(Bot& bot, const engine::Vector3& target);

 private:
  struct Span {
    engine::Ref<Bridge> bridge;
    int from = 0, to = 0;       // lands at its near and far end
    engine::Vector3 near, far;  // ends on firm ground
  };

  void Rescan(Bot& bot);
  // The first bridge of the shortest chain from land `from` to land `to`, or -1 (none, or the same land).
  int FirstSpan(int from, int to) const;
  // The span's ends as walked from land `from`: its end there first.
  static std::pair<engine::Vector3, engine::Vector3> Ends(const Span& span, int from);
  // Walks onto the span's entry and over it; the entry is its end on land `from`.
  void Cross(Bot& bot, const Span& span, int from);
  // Whether a crossing begun earlier still holds: the hero is on the planks or at one of the
  // bridge's ends. A goal that ended on the way and a next one that took him elsewhere on firm
  // ground end it, or he would be sent back to the far end from wherever he stands.
  bool StillCrossing(const Bot& bot) const;

  std::vector<Span> spans_;
  float scannedAt_ = -1.0f;
  // While walking over a bridge: from which end towards which (the spans are listed afresh
  // every scan, so the ends are kept, not the span's place in the list).
  bool crossing_ = false;
  engine::Vector3 crossingFrom_{0.0f}, crossingTo_{0.0f};
};

}  // namespace app
