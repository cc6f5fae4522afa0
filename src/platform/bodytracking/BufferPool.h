#pragma once

#include <cstddef>
#include <mutex>
#include <utility>
#include <vector>

namespace orbek::bt {

// Recycles the pixel buffers of frames, so that the steady stream of frames and of their
// clones allocates nothing once a few buffers of the stream's size exist. A disposed frame
// hands its buffer back; a new frame or clone takes one of at least its size. Safe from any
// thread.
template <typename T>
class BufferPool {
 public:
  // A buffer of exactly `size` elements (its contents are to be overwritten).
  static std::vector<T> acquire(size_t size) {
    {
      std::lock_guard lock(mutex_);
      for (auto it = free_.begin(); it != free_.end(); ++it) {
        if (it->capacity() >= size) {
          std::vector<T> buffer = std::move(*it);
          free_.erase(it);
          buffer.resize(size);
          return buffer;
        }
      }
    }
    return std::vector<T>(size);
  }

  static void release(std::vector<T>&& buffer) {
    if (buffer.capacity() == 0)
      return;
    std::lock_guard lock(mutex_);
    if (free_.size() < kMaxKept)
      free_.push_back(std::move(buffer));
    buffer = std::vector<T>();
  }

 private:
  // Enough for every live copy a game keeps plus the runtime's own frames.
  static constexpr size_t kMaxKept = 16;
  static inline std::mutex mutex_;
  static inline std::vector<std::vector<T>> free_ = [] {
    std::vector<std::vector<T>> made;
    made.reserve(kMaxKept);
    return made;
  }();
};

}  // namespace orbek::bt
