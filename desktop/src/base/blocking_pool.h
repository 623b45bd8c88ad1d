#pragma once
// The pool for blocking work: database operations, portal calls, document
// rendering and dialogs run here, never on the main thread. Every task gets a
// thread of its own while fewer than the pool's limit are busy, so requests
// overlap; beyond the limit tasks wait in order. Idle threads end after a
// while and new ones start on demand.

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>

namespace quorin {

inline constexpr size_t kMaxBlockingThreads = 64;
inline constexpr std::chrono::seconds kBlockingThreadIdle{10};

class BlockingPool {
 public:
  explicit BlockingPool(size_t max_threads = kMaxBlockingThreads,
                        std::chrono::milliseconds idle_time = kBlockingThreadIdle);
  // Waits for every thread of the pool to end; queued tasks that have not
  // started are dropped.
  ~BlockingPool();
  BlockingPool(const BlockingPool&) = delete;
  BlockingPool& operator=(const BlockingPool&) = delete;

  // Queues the task. False, with the task dropped, when the pool has no
  // thread and cannot start one. An exception escaping a task is swallowed:
  // tasks report their own failures.
  bool submit(std::function<void()> task);

 private:
  void work();

  const size_t max_threads_;
  const std::chrono::milliseconds idle_time_;
  std::mutex mutex_;
  std::condition_variable task_ready_;
  std::condition_variable thread_ended_;
  std::deque<std::function<void()>> queue_;
  size_t threads_ = 0;
  size_t idle_ = 0;
  bool stopping_ = false;
};

// The process's pool, alive until the process ends.
BlockingPool& blocking_pool();

}  // namespace quorin
