#include "base/program_threads.h"

#include <openssl/crypto.h>
#include <pthread.h>

#include <array>
#include <string>
#include <system_error>
#include <thread>

namespace quorin {

bool ProgramThreads::start(const char* name, std::function<void()> body) {
  {
    std::lock_guard lock(mutex_);
    if (ending_) return false;
    ++running_;
  }
  try {
    std::array<char, 16> thread_name{};
    std::string(name).copy(thread_name.data(), thread_name.size() - 1);
    std::thread([this, thread_name, body = std::move(body)]() mutable {
      if (thread_name[0] != '\0') pthread_setname_np(pthread_self(), thread_name.data());
      try {
        body();
      } catch (...) {
      }
      // What the body held goes before the thread counts as ended, and so
      // does what OpenSSL keeps for this thread (its random generators):
      // once the count reaches zero the process may run OpenSSL's exit
      // cleanup, which frees only the calling thread's share.
      body = nullptr;
      OPENSSL_thread_stop();
      thread_ended();
    }).detach();
  } catch (const std::system_error&) {
    thread_ended();
    return false;
  }
  return true;
}

void ProgramThreads::thread_ended() {
  std::lock_guard lock(mutex_);
  --running_;
  changed_.notify_all();
}

bool ProgramThreads::ending() const {
  std::lock_guard lock(mutex_);
  return ending_;
}

bool ProgramThreads::wait_for_end(std::chrono::milliseconds duration) {
  std::unique_lock lock(mutex_);
  return changed_.wait_for(lock, duration, [this] { return ending_; });
}

void ProgramThreads::when_ending(std::function<void()> stop) {
  {
    std::lock_guard lock(mutex_);
    if (!ending_) {
      stops_.push_back(std::move(stop));
      return;
    }
  }
  stop();
}

bool ProgramThreads::end(std::chrono::milliseconds limit) {
  std::vector<std::function<void()>> stops;
  {
    std::lock_guard lock(mutex_);
    ending_ = true;
    stops.swap(stops_);
    changed_.notify_all();
  }
  for (const auto& stop : stops) stop();
  std::unique_lock lock(mutex_);
  return changed_.wait_for(lock, limit, [this] { return running_ == 0; });
}

size_t ProgramThreads::running() const {
  std::lock_guard lock(mutex_);
  return running_;
}

ProgramThreads& program_threads() {
  // Never destroyed: a thread that outlives the end's wait still counts here.
  static ProgramThreads* threads = new ProgramThreads();
  return *threads;
}

}  // namespace quorin
