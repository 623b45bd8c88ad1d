#pragma once
// The pool for blocking work: database operations, portal calls, document
// rendering and dialogs run here, never on the main thread. Every task gets a
// thread of its own while fewer than the pool's limit are busy, so requests
// overlap; beyond the limit tasks wait in order. Idle threads end after a
// while and new ones start on demand. Its threads are the program's own
// (program_threads.h): the program's end stops the process's pool and waits
// for the tasks under way.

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
  // Stops the pool and waits for every thread of it to end.
  ~BlockingPool();
  BlockingPool(const BlockingPool&) = delete;
  BlockingPool& operator=(const BlockingPool&) = delete;

  // Queues the task. False, with the task dropped, once the pool has stopped
  // or when it has no thread and cannot start one. An exception escaping a
  // task is swallowed: tasks report their own failures.
  bool submit(std::function<void()> task);

  // Takes no task any more and drops the queued ones that have not started;
  // idle threads end at once, busy ones once their task returns.
  void stop();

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

// The process's pool, alive until the process ends; the program's end stops
// it.
BlockingPool& blocking_pool();

}  // namespace quorin
