#pragma once

// The figures we quote are min / median / max over repetitions; Google Benchmark computes the
// median itself, these add the other two: BENCHMARK(...)->Repetitions(9)->Apply(withMinAndMax).
#include <algorithm>
#include <vector>

#include <benchmark/benchmark.h>

namespace orbek::bench {

inline double smallestOf(const std::vector<double>& v) {
  return *std::min_element(v.begin(), v.end());
}

inline double largestOf(const std::vector<double>& v) {
  return *std::max_element(v.begin(), v.end());
}

inline void withMinAndMax(benchmark::internal::Benchmark* b) {
  b->ComputeStatistics("min", smallestOf)->ComputeStatistics("max", largestOf);
}

}  // namespace orbek::bench
