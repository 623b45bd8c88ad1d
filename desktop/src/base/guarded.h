#pragma once
// A value behind its own lock. A holder that ends abnormally (an exception
// leaves the scope of its hold) poisons the lock for good: every later
// attempt to lock it gets none, and each user decides what that means.

#include <exception>
#include <mutex>
#include <optional>
#include <utility>

namespace quorin {

template <class T>
class Guarded {
 public:
  // Access to the value while the lock is held; the lock is released when the
  // hold goes away.
  class Hold {
   public:
    Hold(Hold&& other) noexcept
        : owner_(std::exchange(other.owner_, nullptr)),
          lock_(std::move(other.lock_)),
          exceptions_(other.exceptions_) {}
    Hold(const Hold&) = delete;
    Hold& operator=(const Hold&) = delete;
    Hold& operator=(Hold&&) = delete;
    ~Hold() {
      if (owner_ && std::uncaught_exceptions() > exceptions_) owner_->poisoned_ = true;
    }

    T& operator*() const { return owner_->value_; }
    T* operator->() const { return &owner_->value_; }

   private:
    friend class Guarded;
    explicit Hold(Guarded& owner)
        : owner_(&owner), lock_(owner.mutex_), exceptions_(std::uncaught_exceptions()) {}

    Guarded* owner_;
    std::unique_lock<std::mutex> lock_;
    int exceptions_;
  };

  Guarded() = default;
  explicit Guarded(T value) : value_(std::move(value)) {}
  Guarded(const Guarded&) = delete;
  Guarded& operator=(const Guarded&) = delete;

  // Waits for the lock; none when an earlier holder failed while holding it.
  std::optional<Hold> lock() {
    Hold hold(*this);
    if (poisoned_) return std::nullopt;
    return std::optional<Hold>(std::move(hold));
  }

 private:
  std::mutex mutex_;
  bool poisoned_ = false;  // read and written only under the lock
  T value_{};
};

}  // namespace quorin
