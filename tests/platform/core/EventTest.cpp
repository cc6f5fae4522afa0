/*
 * Pins down how an event keeps and runs its handlers: in subscription order, with duplicates
 * allowed, and removable by token or by owner pointer. The tests subscribe handlers that write
 * their names into a list, raise the event and compare the list. Several handlers change the event
 * while it is being raised, which shows that a raise works on the handlers present when it began
 * and that changes count from the next one.
 */
#include "platform/core/Event.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace orbek {
namespace {

// Records which handlers ran, in order.
struct Recorder {
  std::vector<std::string> calls;
  // The handler keeps a pointer to this recorder and its own copy of the name, so the recorder
  // must stay in place for as long as the event may run it.
  Event<>::Handler handler(const std::string& name) {
    return [this, name] { calls.push_back(name); };
  }
  // Empties the list as it hands it over, so each check sees only the calls made since the
  // previous one.
  std::vector<std::string> take() { return std::exchange(calls, {}); }
};

using Calls = std::vector<std::string>;

TEST(Event, RaisingWithoutHandlersDoesNothing) {
  Event<int> event;
  EXPECT_TRUE(event.empty());
  event.raise(3);
  EXPECT_FALSE(event.unsubscribe(Subscription{}));
  EXPECT_FALSE(event.unsubscribe(Subscription{42}));
  // A pointer argument is taken as an owner, and this one has subscribed nothing.
  EXPECT_FALSE(event.unsubscribe(&event));
  EXPECT_FALSE(event.subscribe(Event<int>::Handler{}));  // an empty handler is not added
  EXPECT_TRUE(event.empty());
}

TEST(Event, RunsHandlersInSubscriptionOrderWithTheArguments) {
  Event<int, const std::string&> event;
  std::vector<std::string> seen;
  // Appended rather than "a" + string: gcc 12's optimiser reports a false overflow in that join.
  const auto call = [&](const char* handler, int n, const std::string& s) {
    std::string made = handler;
    made += std::to_string(n);
    made += s;
    seen.push_back(made);
  };
  event.subscribe([&](int n, const std::string& s) { call("a", n, s); });
  event.subscribe([&](int n, const std::string& s) { call("b", n, s); });
  event.raise(7, "x");
  EXPECT_EQ(seen, (Calls{"a7x", "b7x"}));
  EXPECT_EQ(event.size(), 2u);
}

TEST(Event, UnsubscribeByTokenRemovesExactlyThatHandler) {
  Event<> event;
  Recorder r;
  event.subscribe(r.handler("a"));
  const Subscription b = event.subscribe(r.handler("b"));
  event.subscribe(r.handler("c"));
  EXPECT_TRUE(event.unsubscribe(b));
  EXPECT_FALSE(event.unsubscribe(b));
  event.raise();
  EXPECT_EQ(r.take(), (Calls{"a", "c"}));
}

TEST(Event, SameHandlerTwiceRunsTwiceAndOwnerRemovesItsMostRecent) {
  Event<> event;
  Recorder r;
  int owner = 0, other = 0;
  event.subscribe(&owner, r.handler("first"));
  event.subscribe(&other, r.handler("other"));
  event.subscribe(&owner, r.handler("second"));
  event.raise();
  EXPECT_EQ(r.take(), (Calls{"first", "other", "second"}));

  // Removal by owner takes the newest entry, "second", and leaves "first" in its place ahead of
  // "other".
  EXPECT_TRUE(event.unsubscribe(&owner));
  event.raise();
  EXPECT_EQ(r.take(), (Calls{"first", "other"}));

  event.subscribe(&owner, r.handler("again"));
  // Both remaining entries of this owner go, "first" and "again"; the other owner's entry is
  // untouched.
  EXPECT_EQ(event.unsubscribeAll(&owner), 2u);
  EXPECT_EQ(event.unsubscribeAll(&owner), 0u);
  EXPECT_FALSE(event.unsubscribe(&owner));
  event.raise();
  EXPECT_EQ(r.take(), (Calls{"other"}));
}

TEST(Event, RaiseWorksOnTheListAsItWasWhenItBegan) {
  Event<> event;
  Recorder r;
  // Declared before the first handler, which captures it by reference, and filled in before the
  // raise, when the handler reads it.
  Subscription c;
  event.subscribe([&] {
    r.calls.push_back("a");
    event.subscribe(r.handler("added"));  // first runs at the next raise
    event.unsubscribe(c);                 // still runs in this raise
  });
  event.subscribe(r.handler("b"));
  c = event.subscribe(r.handler("c"));

  event.raise();
  EXPECT_EQ(r.take(), (Calls{"a", "b", "c"}));
  // The second raise sees the first added handler; the one "a" adds now waits again.
  event.raise();
  EXPECT_EQ(r.take(), (Calls{"a", "b", "added"}));
  // Each raise adds one more "added" for the following raise, so the third runs the two left by
  // the first and second.
  event.raise();
  EXPECT_EQ(r.take(), (Calls{"a", "b", "added", "added"}));
}

TEST(Event, HandlerMayRemoveItselfOrClearTheEventWhileRunning) {
  Event<> event;
  Recorder r;
  Subscription once;
  // `once` is captured by reference because the token exists only after subscribe returns; the
  // handler reads it later, when it runs.
  once = event.subscribe([&, name = std::string("once")] {
    event.unsubscribe(once);
    r.calls.push_back(name);  // its captures are still alive after it left the list
  });
  event.subscribe([&] {
    r.calls.push_back("clearer");
    event.clear();
  });
  event.subscribe(r.handler("last"));

  event.raise();
  EXPECT_EQ(r.take(), (Calls{"once", "clearer", "last"}));
  EXPECT_TRUE(event.empty());
  event.raise();
  EXPECT_TRUE(r.take().empty());
}

// Tokens are not handed out again after a clear, so an old token cannot remove a newer handler by
// accident.
TEST(Event, SubscriptionsAreUnique) {
  Event<> event;
  const Subscription a = event.subscribe([] {});
  const Subscription b = event.subscribe([] {});
  EXPECT_TRUE(a);
  EXPECT_NE(a, b);
  event.clear();
  EXPECT_NE(event.subscribe([] {}), a);
}

}  // namespace
}  // namespace orbek
