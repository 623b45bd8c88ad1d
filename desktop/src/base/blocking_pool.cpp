/*
 * Runs queued tasks on threads that are started on demand and end after an idle wait. submit puts
 * a task in the queue and either wakes a waiting thread or starts one running work, which takes
 * tasks from the front until it times out or the pool stops. One mutex guards the queue, both
 * counters and the stop flag; tasks run and are destroyed outside it.
 */
#include "base/blocking_pool.h"

#include "base/program_threads.h"

namespace quorin {

BlockingPool::BlockingPool(size_t max_threads, std::chrono::milliseconds idle_time)
    : max_threads_(max_threads == 0 ? 1 : max_threads), idle_time_(idle_time) {}

BlockingPool::~BlockingPool() {
  stop();
  std::unique_lock lock(mutex_);
  thread_ended_.wait(lock, [this] { return threads_ == 0; });
}

void BlockingPool::stop() {
  std::deque<std::function<void()>> dropped;
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
    dropped.swap(queue_);
    task_ready_.notify_all();
  }
  // The dropped tasks go outside the lock: what they hold may answer a call.
}

bool BlockingPool::submit(std::function<void()> task) {
  std::unique_lock lock(mutex_);
  if (stopping_) return false;
  queue_.push_back(std::move(task));
  // idle_ still counts a woken thread that has not yet taken its task, so it is compared with the
  // whole queue: with one idle thread and two tasks queued, 1 < 2 starts another thread.
  if (idle_ >= queue_.size() || threads_ >= max_threads_) {
    task_ready_.notify_one();
    return true;
  }
  ++threads_;
  if (program_threads().start("quorin-pool", [this] { work(); })) return true;
  --threads_;
  // A thread that is already running will reach the task later, so it may stay queued.
  if (threads_ > 0) return true;
  // The lock has been held since the push, so the last entry is still this task.
  std::function<void()> dropped = std::move(queue_.back());
  queue_.pop_back();
  lock.unlock();
  return false;
}

void BlockingPool::work() {
  std::unique_lock lock(mutex_);
  while (true) {
    ++idle_;
    const bool woken = task_ready_.wait_for(lock, idle_time_, [this] { return stopping_ || !queue_.empty(); });
    --idle_;
    if (!woken || queue_.empty()) break;
    std::function<void()> task = std::move(queue_.front());
    queue_.pop_front();
    lock.unlock();
    try {
      task();
    } catch (...) {
    }
    // Destroys what the task holds before locking again, since a destructor that calls submit
    // would otherwise deadlock.
    task = nullptr;
    lock.lock();
  }
  // Counted down and announced under the lock, so the destructor cannot see zero and destroy the
  // condition variable before the notification is made.
  --threads_;
  thread_ended_.notify_all();
}

BlockingPool& blocking_pool() {
  // Never destroyed: the program's end stops it and waits for its threads.
  static BlockingPool* pool = [] {
    auto* created = new BlockingPool();
    program_threads().when_ending([created] { created->stop(); });
    return created;
  }();
  return *pool;
}

}  // namespace quorin
