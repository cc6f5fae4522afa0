#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace orbek {

// Names one subscription to an event, to take it back later. The default value names none.
struct Subscription {
  uint64_t id = 0;

  explicit operator bool() const { return id != 0; }
  bool operator==(const Subscription&) const = default;
};

// A list of handlers raised synchronously, in subscription order, on the raising thread.
//
// The list is immutable once published: subscribe and unsubscribe build a new list and swap
// it in by compare-and-swap, retrying when another thread changed it meanwhile, so concurrent
// changes lose nothing. A raise works on the list as it was when the raise began: a handler
// added during a raise first runs at the next raise, and a handler removed during a raise
// still runs in that raise if it had not run yet. Handlers may subscribe and unsubscribe
// (themselves included) while they run. Raising an event with no handlers does nothing.
//
// Handlers are known by the Subscription that subscribe returns, and optionally by an owner
// (usually the subscribing component's `this`), so that a component can take back "its"
// handler without keeping the Subscription: unsubscribe(owner) removes the owner's most
// recent subscription, as removing a delegate removes its last occurrence; unsubscribeAll
// removes all of them. The same handler subscribed twice runs twice.
template <typename... Args>
class Event {
 public:
  using Handler = std::function<void(Args...)>;

  Event() = default;
  Event(const Event&) = delete;
  Event& operator=(const Event&) = delete;

  // Adds a handler at the end of the list. An empty handler is not added (and names none).
  Subscription subscribe(Handler handler) { return add(nullptr, std::move(handler)); }
  Subscription subscribe(const void* owner, Handler handler) {
    return add(owner, std::move(handler));
  }

  // Returns false when the subscription is not (or no longer) in the list.
  bool unsubscribe(Subscription subscription) {
    if (!subscription)
      return false;
    return edit([subscription](const List& list, List& changed) {
      for (const Entry& entry : list)
        if (entry.subscription != subscription)
          changed.push_back(entry);
      return changed.size() != list.size();
    });
  }

  // Removes the owner's most recent subscription; false when the owner has none (or is null).
  bool unsubscribe(const void* owner) {
    if (owner == nullptr)
      return false;
    return edit([owner](const List& list, List& changed) {
      auto last = list.end();
      for (auto it = list.begin(); it != list.end(); ++it)
        if (it->owner == owner)
          last = it;
      if (last == list.end())
        return false;
      changed.insert(changed.end(), list.begin(), last);
      changed.insert(changed.end(), last + 1, list.end());
      return true;
    });
  }

  // Removes every subscription of the owner; returns how many there were.
  size_t unsubscribeAll(const void* owner) {
    if (owner == nullptr)
      return 0;
    size_t removed = 0;
    edit([owner, &removed](const List& list, List& changed) {
      for (const Entry& entry : list)
        if (entry.owner != owner)
          changed.push_back(entry);
      removed = list.size() - changed.size();
      return removed > 0;
    });
    return removed;
  }

  void clear() { handlers_.store(nullptr); }

  // Runs every handler of the list as it is now, in subscription order.
  void raise(Args... args) const {
    const ListPtr snapshot = handlers_.load();
    if (!snapshot)
      return;
    for (const Entry& entry : *snapshot)
      entry.handler(args...);
  }

  bool empty() const { return handlers_.load() == nullptr; }
  size_t size() const {
    const ListPtr snapshot = handlers_.load();
    return snapshot ? snapshot->size() : 0;
  }

 private:
  struct Entry {
    Subscription subscription;
    const void* owner;
    Handler handler;
  };
  using List = std::vector<Entry>;
  using ListPtr = std::shared_ptr<const List>;

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
  // The published list. std::atomic<std::shared_ptr> would be the natural holder, but
  // libstdc++ 12's version releases its internal lock with relaxed ordering after a load, so
  // that load races with the next exchange (ThreadSanitizer reports it, and the weakly
  // ordered ARM cores of phones may really reorder it), and libc++ does not offer the class.
  // The atomic shared_ptr functions are correct on both libraries; C++20 deprecates them in
  // favour of the class, hence the silenced warning.
  class AtomicList {
   public:
    ListPtr load() const { return std::atomic_load(&list_); }
    void store(ListPtr list) { std::atomic_store(&list_, std::move(list)); }
    // Publishes `desired` if the list is still `expected`; otherwise loads it into `expected`.
    bool compareExchange(ListPtr& expected, ListPtr desired) {
      return std::atomic_compare_exchange_weak(&list_, &expected, std::move(desired));
    }

   private:
    ListPtr list_;
  };
#pragma GCC diagnostic pop

  Subscription add(const void* owner, Handler handler) {
    if (!handler)
      return {};
    const Subscription subscription{nextId_.fetch_add(1, std::memory_order_relaxed)};
    edit([&](const List& list, List& changed) {
      changed = list;
      changed.push_back({subscription, owner, handler});
      return true;
    });
    return subscription;
  }

  // Publishes the list that `change(current, next)` builds from the current one, retrying
  // until no other change came in between. `change` fills an empty `next` and returns false
  // to leave the list as it is. An emptied list is stored as null so that raise and empty
  // need no allocation to tell.
  template <typename Change>
  bool edit(Change change) {
    static const List kNone;
    ListPtr current = handlers_.load();
    for (;;) {
      auto next = std::make_shared<List>();
      if (!change(current ? *current : kNone, *next))
        return false;
      ListPtr published = next->empty() ? nullptr : ListPtr(std::move(next));
      if (handlers_.compareExchange(current, std::move(published)))
        return true;
    }
  }

  AtomicList handlers_;
  std::atomic<uint64_t> nextId_{1};
};

}  // namespace orbek
