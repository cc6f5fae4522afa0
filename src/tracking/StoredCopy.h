#pragma once

#include <optional>

namespace orbek {

// The tracking manager's own copy of a module's latest update (a clone of the runtime's
// payload, which is valid during the runtime's handler only). At most one copy is alive: a
// new update releases the previous copy before keeping the new one.
//
// The copy handed to the manager's subscribers stays where it is while they run, even when
// one of them switches the module off or closes the tracker: the copy is then released as
// soon as the last of them has returned, and reads as empty meanwhile.
template <typename Payload>
class StoredCopy {
 public:
  StoredCopy() = default;
  StoredCopy(const StoredCopy&) = delete;
  StoredCopy& operator=(const StoredCopy&) = delete;

  // The copy, or nullptr when there is none.
  const Payload* get() const { return copy_ && !dropPending_ ? &*copy_ : nullptr; }

  // Releases the previous copy and keeps a clone of `payload`. The copy stays at the same
  // place, so the frame buffers it held go back to the runtime's pool and are reused.
  void replace(const Payload& payload) {
    if (copy_) {
      copy_->Dispose();
      *copy_ = payload.Clone();
    } else {
      copy_.emplace(payload.Clone());
    }
    dropPending_ = false;
  }

  // Releases the copy (at once, or when a raise of it in progress has ended).
  void drop() {
    if (!copy_)
      return;
    if (raising_ > 0) {
      dropPending_ = true;
      return;
    }
    release();
  }

  // Raises `event` with the copy, when there is one.
  template <typename Event>
  void raise(const Event& event) {
    const Payload* payload = get();
    if (payload == nullptr || event.empty())
      return;
    RaiseScope scope{*this};
    event.raise(*payload);
  }

 private:
  struct RaiseScope {
    StoredCopy& owner;
    explicit RaiseScope(StoredCopy& o) : owner(o) { ++owner.raising_; }
    ~RaiseScope() {
      if (--owner.raising_ == 0 && owner.dropPending_)
        owner.release();
    }
    RaiseScope(const RaiseScope&) = delete;
    RaiseScope& operator=(const RaiseScope&) = delete;
  };

  void release() {
    copy_->Dispose();
    copy_.reset();
    dropPending_ = false;
  }

  std::optional<Payload> copy_;
  int raising_ = 0;
  bool dropPending_ = false;
};

}  // namespace orbek
