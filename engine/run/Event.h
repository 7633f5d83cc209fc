#pragma once
// Ordered multicast callback. Subscribers attach in OnEnable and detach in OnDisable, so a
// member function is identified by (object, member) and removing it undoes one adding of it.
// Handlers may add or remove handlers, themselves included, while the event runs: a removed
// handler that has not been called yet is skipped, an added one waits for the next raise.
#include <algorithm>
#include <array>
#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>
#include <typeinfo>
#include <vector>

namespace engine {

template <class... Args>
class Event {
 public:
  Event() = default;
  // A copy holds the same subscribers, as a copied delegate does, and is not mid-raise.
  Event(const Event& other) { CopyFrom(other); }
  Event& operator=(const Event& other) {
    if (this != &other) {
      Clear();
      CopyFrom(other);
    }
    return *this;
  }

  // `obj` may be of a class derived from the member's class (a subclass subscribing a
  // handler it inherits).
  template <class Obj, class C>
    requires std::is_base_of_v<C, Obj>
  void Add(Obj* obj, void (C::*fn)(Args...)) {
    AddMember<C>(obj, fn);
  }
  template <class Obj, class C>
    requires std::is_base_of_v<C, Obj>
  void Add(Obj* obj, void (C::*fn)(Args...) const) {
    AddMember<C>(obj, fn);
  }
  template <class Obj, class C>
    requires std::is_base_of_v<C, Obj>
  void Remove(Obj* obj, void (C::*fn)(Args...)) {
    RemoveMember<C>(obj, fn);
  }
  template <class Obj, class C>
    requires std::is_base_of_v<C, Obj>
  void Remove(Obj* obj, void (C::*fn)(Args...) const) {
    RemoveMember<C>(obj, fn);
  }

  // Returns a handle for Remove(int); 0 (ignored by Remove) for an empty function.
  int Add(std::function<void(Args...)> fn) {
    if (!fn) return 0;
    Entry e;
    e.handle = ++lastHandle_;
    e.fn = std::make_shared<const std::function<void(Args...)>>(std::move(fn));
    entries_.push_back(std::move(e));
    ++live_;
    return lastHandle_;
  }
  void Remove(int handle) {
    if (handle == 0) return;
    for (std::size_t i = entries_.size(); i-- > 0;) {
      if (!entries_[i].removed && entries_[i].handle == handle) {
        Drop(i);
        return;
      }
    }
  }

  void Invoke(Args... args) {
    ++depth_;
    // Handlers added during the loop land past `n` and wait for the next raise.
    const std::size_t n = entries_.size();
    for (std::size_t i = 0; i < n; ++i) {
      if (entries_[i].removed) continue;
      if (entries_[i].fn) {
        // The shared function outlives the call even if the handler clears the event.
        const auto fn = entries_[i].fn;
        (*fn)(args...);
      } else {
        const Entry e = entries_[i];  // the list may grow (and move) during the call
        e.callMember(e.obj, e.member, args...);
      }
    }
    if (--depth_ == 0) Compact();
  }
  void operator()(Args... args) { Invoke(args...); }

  void Clear() {
    for (Entry& e : entries_) e.removed = true;
    live_ = 0;
    if (depth_ == 0) entries_.clear();
  }
  int Count() const { return live_; }
  bool Empty() const { return live_ == 0; }

 private:
  using MemberBytes = std::array<unsigned char, 2 * sizeof(void*)>;
  using MemberCall = void (*)(void*, const MemberBytes&, Args...);

  struct Entry {
    std::shared_ptr<const std::function<void(Args...)>> fn;
    void* obj = nullptr;
    const std::type_info* type = nullptr;
    MemberBytes member{};
    MemberCall callMember = nullptr;
    int handle = 0;
    bool removed = false;
  };

  template <class C, class M>
  static MemberBytes Pack(M fn) {
    static_assert(sizeof(M) <= sizeof(MemberBytes), "member pointer too large");
    MemberBytes bytes{};
    std::memcpy(bytes.data(), &fn, sizeof(M));
    return bytes;
  }

  template <class C, class M>
  static void CallMember(void* obj, const MemberBytes& bytes, Args... args) {
    M fn;
    std::memcpy(&fn, bytes.data(), sizeof(M));
    (static_cast<C*>(obj)->*fn)(args...);
  }

  template <class C, class M>
  void AddMember(C* obj, M fn) {
    if (!obj || !fn) return;
    Entry e;
    e.obj = static_cast<void*>(obj);
    e.type = &typeid(M);
    e.member = Pack<C, M>(fn);
    e.callMember = &CallMember<C, M>;
    entries_.push_back(e);
    ++live_;
  }

  template <class C, class M>
  void RemoveMember(C* obj, M fn) {
    if (!obj || !fn) return;
    const void* key = static_cast<const void*>(obj);
    const MemberBytes bytes = Pack<C, M>(fn);
    // The latest adding goes first, as with the multicast delegates game code expects.
    for (std::size_t i = entries_.size(); i-- > 0;) {
      const Entry& e = entries_[i];
      if (!e.removed && !e.fn && e.obj == key && *e.type == typeid(M) && e.member == bytes) {
        Drop(i);
        return;
      }
    }
  }

  void CopyFrom(const Event& other) {
    for (const Entry& e : other.entries_) {
      if (!e.removed) entries_.push_back(e);
    }
    live_ = other.live_;
    lastHandle_ = std::max(lastHandle_, other.lastHandle_);
  }

  void Drop(std::size_t i) {
    entries_[i].removed = true;
    --live_;
    if (depth_ == 0) Compact();
  }

  void Compact() {
    std::erase_if(entries_, [](const Entry& e) { return e.removed; });
  }

  std::vector<Entry> entries_;
  int live_ = 0;
  int depth_ = 0;
  int lastHandle_ = 0;
};

}  // namespace engine
