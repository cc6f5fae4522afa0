#pragma once

#include <deque>
#include <vector>

namespace orbek {

// Lists reused by work that may nest (a hook switching objects on and off while an activation
// change is still running), so that switching pooled objects allocates nothing once the lists
// have grown. Each lease takes the list of the next depth, empty, and gives it back when it goes.
template <class T>
class ScratchPool {
 public:
  class Lease {
   public:
    explicit Lease(ScratchPool& pool) : pool_(pool), list_(pool.take()) {}
    ~Lease() { --pool_.depth_; }
    Lease(const Lease&) = delete;
    Lease& operator=(const Lease&) = delete;
    std::vector<T>& operator*() { return list_; }
    std::vector<T>* operator->() { return &list_; }

   private:
    ScratchPool& pool_;
    std::vector<T>& list_;
  };

 private:
  std::vector<T>& take() {
    if (depth_ == lists_.size())
      lists_.emplace_back();  // a deque keeps the lists already lent where they are
    std::vector<T>& list = lists_[depth_++];
    list.clear();
    return list;
  }

  std::deque<std::vector<T>> lists_;
  size_t depth_ = 0;
};

}  // namespace orbek
