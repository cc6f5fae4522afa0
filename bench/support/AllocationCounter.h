#pragma once

// Counts heap allocations of the whole program: include in exactly one benchmark source per
// program. Benchmarks read the counter around the measured loop to prove steady play
// allocates nothing.
#include <atomic>
#include <cstdlib>
#include <new>

namespace orbek::bench {
inline std::atomic<long long> allocationCount{0};
}

// The replacements pair malloc with free themselves; GCC cannot see that through inlining.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
  orbek::bench::allocationCount.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop
