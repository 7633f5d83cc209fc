#pragma once
// Calls scheduled by name on an owner ("Respawn" in 1.7 s), in scaled game time. The name
// lets game code cancel or query what it scheduled without keeping a handle.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class DelayedCalls {
 public:
  // The call runs at the first Tick at or after now + delay (never during this call, and
  // never in a Tick that is already running). repeatRate > 0 repeats it every repeatRate
  // seconds until cancelled; rates under a millisecond are raised to one so that a long
  // frame cannot spin. Several calls with the same name may be pending at once.
  void Schedule(std::uint64_t ownerId, std::string name, float delay, float repeatRate,
                std::function<void()> call);

  void Cancel(std::uint64_t ownerId, std::string_view name);  // every call of that name
  void CancelAll(std::uint64_t ownerId);
  void Clear();

  bool IsInvoking(std::uint64_t ownerId, std::string_view name) const;
  bool IsInvoking(std::uint64_t ownerId) const;
  std::size_t Count() const;

  // Runs the due calls in due-time order (ties in scheduling order). A repeating call that
  // falls due again within the same frame runs again, in order.
  void Tick();

  static constexpr float kMinRepeatRate = 0.001f;

 private:
  struct Entry {
    std::uint64_t owner = 0;
    std::string name;
    double due = 0.0;
    double repeat = 0.0;
    std::function<void()> call;
    std::uint64_t seq = 0;
    bool dead = false;
  };

  template <class Pred>
  void Drop(Pred pred);
  void RunDue(std::size_t index);

  std::vector<Entry> entries_;
  std::vector<std::size_t> due_;  // scratch heap reused by Tick
  std::uint64_t nextSeq_ = 0;
  int ticking_ = 0;
};

}  // namespace engine
