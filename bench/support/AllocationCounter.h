#pragma once

// Counts heap allocations of the whole program: include in exactly one benchmark source per
// program. Benchmarks read the counter around the measured loop to prove steady play
// allocates nothing. To find where a stray allocation comes from, a benchmark opens a trace
// window (AllocationTrace) around the play it expects to be allocation-free; run with
// ORBEK_ALLOC_TRACE=1 in the environment, every allocation counted inside the window prints
// its call stack to stderr (resolve the "binary(+offset)" frames with addr2line -f -C -e).
#include <execinfo.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <new>

namespace orbek::bench {
inline std::atomic<long long> allocationCount{0};
inline std::atomic<bool> traceWindowOpen{false};

// Frames of call stack printed for a traced allocation.
constexpr int kTraceDepth = 24;

inline bool tracingRequested() {
  static const bool requested = std::getenv("ORBEK_ALLOC_TRACE") != nullptr;
  return requested;
}

// Prints the call stack of an allocation made inside the window. The stack is written
// straight to the file descriptor: printing it must not allocate through operator new again.
inline void traceAllocation(std::size_t size) {
  thread_local bool inside = false;
  if (inside || !traceWindowOpen.load(std::memory_order_relaxed) || !tracingRequested())
    return;
  inside = true;
  std::array<void*, kTraceDepth> frames{};
  const int depth = backtrace(frames.data(), kTraceDepth);
  std::array<char, 64> header{};
  const int length = snprintf(header.data(), header.size(), "-- allocation of %zu bytes\n", size);
  if (length > 0)
    (void)!write(STDERR_FILENO, header.data(), static_cast<std::size_t>(length));
  backtrace_symbols_fd(frames.data(), depth, STDERR_FILENO);
  inside = false;
}

// Marks in the trace what the allocations printed since the last mark belong to.
inline void traceMark(const char* what) {
  if (!tracingRequested())
    return;
  std::array<char, 128> line{};
  const int length = snprintf(line.data(), line.size(), "-- mark: %s\n", what);
  if (length > 0)
    (void)!write(STDERR_FILENO, line.data(), static_cast<std::size_t>(length));
}

// Opens the trace window for its lifetime.
class AllocationTrace {
 public:
  AllocationTrace() { traceWindowOpen.store(true, std::memory_order_relaxed); }
  ~AllocationTrace() { traceWindowOpen.store(false, std::memory_order_relaxed); }
  AllocationTrace(const AllocationTrace&) = delete;
  AllocationTrace& operator=(const AllocationTrace&) = delete;
};
}  // namespace orbek::bench

// The replacements pair malloc with free themselves; GCC cannot see that through inlining.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
  orbek::bench::allocationCount.fetch_add(1, std::memory_order_relaxed);
  orbek::bench::traceAllocation(size);
  if (void* p = std::malloc(size ? size : 1))
    return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
  return operator new(size);
}
void operator delete(void* p) noexcept {
  std::free(p);
}
void operator delete[](void* p) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
  std::free(p);
}
#pragma GCC diagnostic pop
