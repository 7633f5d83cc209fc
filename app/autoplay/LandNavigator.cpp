#include "app/autoplay/LandNavigator.h"

#include <deque>
#include <map>

#include "app/autoplay/Bot.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "engine/run/Time.h"
#include "world/Bridge.h"
#include "world/Land.h"

using engine::Time;
using engine::Vector3;

namespace app {

bool LandNavigator::Open(const Bridge& bridge) {
  if (bridge.limits && bridge.limits->activeSelf()) return false;
  for (const auto& plank : bridge.Parts())
    if (!plank || plank->localScale().x < 0.85f) return false;
  return !bridge.Parts().empty();
}

int LandNavigator::LandUnder(const Vector3& at) {
  engine::RaycastHit hit;
  if (!engine::Physics::Raycast(at + Vector3(0.0f, 1.0f, 0.0f), Vector3(0.0f, -1.0f, 0.0f), 3.0f,
                                engine::Physics::kDefaultQueryLayers, &hit, false) ||
      !hit.collider)
    return -1;
  // Planks hang under the land they lead to, but a hero on them is on no land yet.
  if (hit.collider->sceneObject().GetComponentInParent<Bridge>()) return -1;
  // The first island's ground is scenery of its own scene, outside every land object.
  const Land* land = hit.collider->sceneObject().GetComponentInParent<Land>();
  return land ? land->landID : 0;
}

void LandNavigator::Rescan(Bot& bot) {
  scannedAt_ = Time::time;
  spans_.clear();
  for (Bridge* bridge : bot.world().FindAll<Bridge>()) {
    const auto& planks = bridge->Parts();
    if (planks.size() < 2 || !Open(*bridge)) continue;
    const Vector3 first = planks.front()->position(), last = planks.back()->position();
    Vector3 along = last - first;
    along.y = 0.0f;
    const float length = glm::length(along);
    if (length < 1e-3f) continue;
    along /= length;
    Span s;
    s.bridge = *bridge;
    s.near = Vector3(first.x, 0.0f, first.z) - along * kEndBeyond;
    s.far = Vector3(last.x, 0.0f, last.z) + along * kEndBeyond;
    s.from = LandUnder(s.near);
    s.to = LandUnder(s.far);
    if (s.from >= 0 && s.to >= 0 && s.from != s.to) spans_.push_back(s);
  }
}

int LandNavigator::FirstSpan(int from, int to) const {
  if (from < 0 || to < 0 || from == to) return -1;
  // Breadth first over the lands; each land remembers the span that first reached it.
  std::map<int, int> reachedBy{{from, -1}};
  std::deque<int> queue{from};
  while (!queue.empty()) {
    const int land = queue.front();
    queue.pop_front();
    for (size_t i = 0; i < spans_.size(); ++i) {
      const Span& s = spans_[i];
      const int next = s.from == land ? s.to : s.to == land ? s.from : -1;
      if (next < 0 || reachedBy.count(next)) continue;
      reachedBy[next] = static_cast<int>(i);
      if (next == to) {
        // Walk back to the span that leaves `from`.
        int at = next, span = static_cast<int>(i);
        while (true) {
          const Span& back = spans_[static_cast<size_t>(span)];
          const int prev = back.from == at ? back.to : back.from;
          if (prev == from) return span;
          at = prev;
          span = reachedBy[at];
        }
      }
      queue.push_back(next);
    }
  }
  return -1;
}

bool LandNavigator::StillCrossing(const Bot& bot) const {
  if (!crossing_) return false;
  const Vector3 at = bot.HeroPosition();
  if (LandUnder(at) < 0) return true;
  const float nearEnd = kEndBeyond + kEndReached;
  return Bot::Flat(at, crossingFrom_) <= nearEnd || Bot::Flat(at, crossingTo_) <= nearEnd;
}

bool LandNavigator::Crossing(Bot& bot, const Vector3& target) {
  if (scannedAt_ < 0.0f || Time::time - scannedAt_ > kRescanSeconds) Rescan(bot);
  if (crossing_ && !StillCrossing(bot)) crossing_ = false;
  if (crossing_) return true;
  const int here = LandUnder(bot.HeroPosition()), there = LandUnder(target);
  return FirstSpan(here, there) >= 0;
}

std::pair<Vector3, Vector3> LandNavigator::Ends(const Span& span, int from) {
  return span.from == from ? std::pair{span.near, span.far} : std::pair{span.far, span.near};
}

void LandNavigator::Cross(Bot& bot, const Span& span, int from) {
  const auto [entry, exit] = Ends(span, from);
  if (Bot::Flat(bot.HeroPosition(), entry) > kEndReached) {
    Navigator::Route(bot, entry);
    return;
  }
  crossing_ = true;
  crossingFrom_ = entry;
  crossingTo_ = exit;
  bot.Steer(exit);
}

void LandNavigator::Route(Bot& bot, const Vector3& target) {
  if (!Crossing(bot, target)) return Navigator::Route(bot, target);
  if (crossing_) {
    // On the planks: straight on to the far end, whatever else happens.
    if (Bot::Flat(bot.HeroPosition(), crossingTo_) > kEndReached) return bot.Steer(crossingTo_);
    crossing_ = false;
  }
  const int here = LandUnder(bot.HeroPosition()), there = LandUnder(target);
  const int first = FirstSpan(here, there);
  if (first < 0) return Navigator::Route(bot, target);
  Cross(bot, spans_[static_cast<size_t>(first)], here);
}

float LandNavigator::WayLeft(Bot& bot, const Vector3& target) {
  // Route has looked at the bridges and the crossing this frame; with no chain of bridges the
  // loop below ends at once and the way is the plain distance.
  Vector3 at = bot.HeroPosition();
  float way = 0.0f;
  if (crossing_) {
    way += Bot::Flat(at, crossingTo_);
    at = crossingTo_;
  }
  int here = LandUnder(at);
  const int there = LandUnder(target);
  // Each hop leaves a land for a nearer one, so there are never more hops than bridges.
  for (size_t hop = 0; hop < spans_.size(); ++hop) {
    const int first = FirstSpan(here, there);
    if (first < 0) break;
    const Span& span = spans_[static_cast<size_t>(first)];
    const auto [entry, exit] = Ends(span, here);
    way += Bot::Flat(at, entry) + Bot::Flat(entry, exit);
    at = exit;
    here = span.from == here ? span.to : span.from;
  }
  return way + Bot::Flat(at, target);
}

}  // namespace app
