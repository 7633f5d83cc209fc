#include "engine/run/DelayedCalls.h"

#include <algorithm>
#include <utility>

#include "engine/run/Time.h"

namespace engine {

void DelayedCalls::Schedule(std::uint64_t ownerId, std::string name, float delay, float repeatRate,
                            std::function<void()> call) {
  if (!call) return;
  Entry e;
  e.owner = ownerId;
  e.name = std::move(name);
  e.due = Time::timeAsDouble + (delay > 0.0f ? delay : 0.0f);
  e.repeat = repeatRate > 0.0f ? std::max(repeatRate, kMinRepeatRate) : 0.0;
  e.call = std::move(call);
  e.seq = nextSeq_++;
  entries_.push_back(std::move(e));
}

template <class Pred>
void DelayedCalls::Drop(Pred pred) {
  if (ticking_ > 0) {
    // A call may be running from this list: mark now, compact after the tick.
    for (Entry& e : entries_) {
      if (!e.dead && pred(e)) e.dead = true;
    }
    return;
  }
  std::erase_if(entries_, [&](const Entry& e) { return e.dead || pred(e); });
}

void DelayedCalls::Cancel(std::uint64_t ownerId, std::string_view name) {
  Drop([&](const Entry& e) { return e.owner == ownerId && e.name == name; });
}

void DelayedCalls::CancelAll(std::uint64_t ownerId) {
  Drop([&](const Entry& e) { return e.owner == ownerId; });
}

void DelayedCalls::Clear() {
  Drop([](const Entry&) { return true; });
}

bool DelayedCalls::IsInvoking(std::uint64_t ownerId, std::string_view name) const {
  return std::any_of(entries_.begin(), entries_.end(), [&](const Entry& e) {
    return !e.dead && e.owner == ownerId && e.name == name;
  });
}

bool DelayedCalls::IsInvoking(std::uint64_t ownerId) const {
  return std::any_of(entries_.begin(), entries_.end(),
                     [&](const Entry& e) { return !e.dead && e.owner == ownerId; });
}

std::size_t DelayedCalls::Count() const {
  return static_cast<std::size_t>(
      std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) { return !e.dead; }));
}

void DelayedCalls::Tick() {
  if (ticking_ > 0) return;  // a call ticking its own list would run calls out of order
  ++ticking_;
  const double now = Time::timeAsDouble + Time::kTolerance;
  // Min-heap on (due, seq): the earliest due first, ties in scheduling order. Calls
  // scheduled while it runs are not in it, so they wait for the next Tick.
  auto later = [this](std::size_t a, std::size_t b) {
    const Entry& x = entries_[a];
    const Entry& y = entries_[b];
    return x.due != y.due ? x.due > y.due : x.seq > y.seq;
  };
  due_.clear();
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    const Entry& e = entries_[i];
    if (!e.dead && e.due <= now) due_.push_back(i);
  }
  std::make_heap(due_.begin(), due_.end(), later);
  while (!due_.empty()) {
    std::pop_heap(due_.begin(), due_.end(), later);
    const std::size_t i = due_.back();
    due_.pop_back();
    if (entries_[i].dead) continue;  // cancelled by an earlier call
    RunDue(i);
    const Entry& e = entries_[i];
    if (!e.dead && e.due <= now) {
      due_.push_back(i);
      std::push_heap(due_.begin(), due_.end(), later);
    }
  }
  --ticking_;
  std::erase_if(entries_, [](const Entry& e) { return e.dead; });
}

void DelayedCalls::RunDue(std::size_t i) {
  Entry& e = entries_[i];
  const bool repeating = e.repeat > 0.0;
  // The call moves out: it may schedule more calls (growing entries_) or cancel itself.
  std::function<void()> call = std::move(e.call);
  if (repeating) {
    e.due += e.repeat;
  } else {
    e.dead = true;  // a one-shot call no longer counts as pending while it runs
  }
  call();
  Entry& after = entries_[i];
  if (repeating && !after.dead) after.call = std::move(call);
}

}  // namespace engine
