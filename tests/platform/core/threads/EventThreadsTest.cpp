#include "platform/core/Event.h"

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

namespace orbek {
namespace {

// Several threads subscribe and unsubscribe at once while another raises: with the list
// replaced whole by compare-and-swap, no change may be lost and no raise may see a torn list.
TEST(EventThreads, ConcurrentChangesDuringRaisesLoseNothing) {
  constexpr int kWriters = 4;
  constexpr int kHandlersPerWriter = 300;
  Event<int> event;
  std::vector<std::unique_ptr<std::atomic<int>>> calls;
  for (int i = 0; i < kWriters * kHandlersPerWriter; ++i)
    calls.push_back(std::make_unique<std::atomic<int>>(0));
  std::atomic<int> writersDone{0};
  std::atomic<long> raises{0};

  std::thread raiser([&] {
    // Raise for as long as any writer works; each raise sees some consistent list.
    while (writersDone.load() < kWriters) {
      event.raise(1);
      raises.fetch_add(1);
    }
  });

  // Each writer subscribes its handlers, removing every odd one again right away (by token,
  // or by owner for every fourth), so removals interleave with other writers' additions.
  std::vector<std::thread> writers;
  for (int w = 0; w < kWriters; ++w) {
    writers.emplace_back([&, w] {
      for (int h = 0; h < kHandlersPerWriter; ++h) {
        const int index = w * kHandlersPerWriter + h;
        std::atomic<int>* counter = calls[index].get();
        const void* owner = counter;
        const Subscription s = event.subscribe(owner, [counter](int n) { counter->fetch_add(n); });
        EXPECT_TRUE(s);
        if (h % 2 == 1) {
          const bool removed = (h % 4 == 1) ? event.unsubscribe(s) : event.unsubscribe(owner);
          EXPECT_TRUE(removed);
        }
      }
      writersDone.fetch_add(1);
    });
  }
  for (std::thread& t : writers)
    t.join();
  raiser.join();

  ASSERT_EQ(event.size(), static_cast<size_t>(kWriters * kHandlersPerWriter / 2));
  std::vector<int> before;
  for (const auto& c : calls)
    before.push_back(c->load());

  event.raise(1);
  for (int i = 0; i < kWriters * kHandlersPerWriter; ++i) {
    const bool kept = (i % kHandlersPerWriter) % 2 == 0;
    EXPECT_EQ(calls[i]->load() - before[i], kept ? 1 : 0) << "handler " << i;
  }
}

// Raises from several threads at once share the published list safely.
TEST(EventThreads, ConcurrentRaisesRunEveryHandlerEachTime) {
  constexpr int kThreads = 4;
  constexpr int kRaisesEach = 2000;
  Event<> event;
  std::atomic<int> first{0}, second{0};
  event.subscribe([&] { first.fetch_add(1); });
  event.subscribe([&] { second.fetch_add(1); });

  std::vector<std::thread> raisers;
  for (int t = 0; t < kThreads; ++t)
    raisers.emplace_back([&] {
      for (int i = 0; i < kRaisesEach; ++i)
        event.raise();
    });
  for (std::thread& t : raisers)
    t.join();
  EXPECT_EQ(first.load(), kThreads * kRaisesEach);
  EXPECT_EQ(second.load(), kThreads * kRaisesEach);
}

}  // namespace
}  // namespace orbek
