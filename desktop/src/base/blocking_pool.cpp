#include "base/blocking_pool.h"

#include <system_error>
#include <thread>

namespace quorin {

BlockingPool::BlockingPool(size_t max_threads, std::chrono::milliseconds idle_time)
    : max_threads_(max_threads == 0 ? 1 : max_threads), idle_time_(idle_time) {}

BlockingPool::~BlockingPool() {
  std::unique_lock lock(mutex_);
  stopping_ = true;
  queue_.clear();
  task_ready_.notify_all();
  thread_ended_.wait(lock, [this] { return threads_ == 0; });
}

bool BlockingPool::submit(std::function<void()> task) {
  std::unique_lock lock(mutex_);
  queue_.push_back(std::move(task));
  if (idle_ >= queue_.size() || threads_ >= max_threads_) {
    task_ready_.notify_one();
    return true;
  }
  ++threads_;
  try {
    std::thread([this] { work(); }).detach();
  } catch (const std::system_error&) {
    --threads_;
    if (threads_ > 0) return true;
    queue_.pop_back();
    return false;
  }
  return true;
}

void BlockingPool::work() {
  std::unique_lock lock(mutex_);
  while (true) {
    ++idle_;
    const bool woken = task_ready_.wait_for(lock, idle_time_, [this] { return stopping_ || !queue_.empty(); });
    --idle_;
    if (!woken || stopping_) break;
    std::function<void()> task = std::move(queue_.front());
    queue_.pop_front();
    lock.unlock();
    try {
      task();
    } catch (...) {
    }
    task = nullptr;
    lock.lock();
  }
  --threads_;
  thread_ended_.notify_all();
}

BlockingPool& blocking_pool() {
  // Never destroyed: detached workers may outlive static destruction.
  static BlockingPool* pool = new BlockingPool();
  return *pool;
}

}  // namespace quorin
