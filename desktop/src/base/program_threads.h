#pragma once
// The threads the program starts for itself, and the one end that waits for
// them. Every such thread is started here and counted until its body returns.
// The end refuses new threads, runs the stops registered for work that waits
// on something of its own (the pool's idle workers, an update download), wakes
// every thread waiting here, and waits a bounded time for the count to reach
// zero: only then may the process run its exit handlers, so that no static
// object is destroyed under a thread still running. A thread gives back what
// OpenSSL keeps for it before it counts as ended.

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>
#include <vector>

namespace quorin {

class ProgramThreads {
 public:
  ProgramThreads() = default;
  ProgramThreads(const ProgramThreads&) = delete;
  ProgramThreads& operator=(const ProgramThreads&) = delete;

  // Starts `body` on a thread of its own named `name` (at most 15 bytes),
  // counted until it returns; an exception escaping it is swallowed. False,
  // with `body` never run, once the end has begun or when no thread can start.
  bool start(const char* name, std::function<void()> body);

  // Whether the end has begun; a loop that runs long looks and stops.
  bool ending() const;

  // Waits `duration`, or less when the end begins meanwhile; true when it has
  // begun.
  bool wait_for_end(std::chrono::milliseconds duration);

  // Runs `stop` once when the end begins, or at once when it has begun.
  void when_ending(std::function<void()> stop);

  // Begins the end: no thread starts any more, the stops run, the waiters
  // wake. Then waits up to `limit` for every counted thread to return; true
  // when none runs any more.
  bool end(std::chrono::milliseconds limit);

  // How many counted threads run now.
  size_t running() const;

 private:
  void thread_ended();

  mutable std::mutex mutex_;
  std::condition_variable changed_;
  size_t running_ = 0;
  bool ending_ = false;
  std::vector<std::function<void()>> stops_;
};

// The process's threads, alive until the process ends.
ProgramThreads& program_threads();

}  // namespace quorin
