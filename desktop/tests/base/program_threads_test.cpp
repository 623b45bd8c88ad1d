// The threads the program starts, and the end that stops and waits for them.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <future>
#include <mutex>
#include <thread>

#include "base/blocking_pool.h"
#include "base/program_threads.h"

namespace quorin {
namespace {

using namespace std::chrono_literals;

// Work that waits on a flag of its own, as the pool's idle workers do: only a
// registered stop wakes it.
struct OwnWait {
  std::mutex mutex;
  std::condition_variable woken;
  bool stopped = false;

  void wait() {
    std::unique_lock lock(mutex);
    woken.wait(lock, [this] { return stopped; });
  }
  void stop() {
    std::lock_guard lock(mutex);
    stopped = true;
    woken.notify_all();
  }
};

TEST(ProgramThreads, TheEndWakesAndWaitsForEveryKindOfThread) {
  ProgramThreads threads;
  auto own = std::make_shared<OwnWait>();
  std::atomic<int> returned = 0;
  std::promise<void> working_started;
  std::atomic<bool> working_may_end = false;
  // A loop that looks at the end, work that waits on its own stop, and work
  // under way that ends by itself after the end has begun.
  ASSERT_TRUE(threads.start("test-loop", [&] {
    while (!threads.wait_for_end(1h)) {
    }
    ++returned;
  }));
  ASSERT_TRUE(threads.start("test-own", [&, own] {
    own->wait();
    ++returned;
  }));
  ASSERT_TRUE(threads.start("test-work", [&] {
    working_started.set_value();
    while (!working_may_end) std::this_thread::yield();
    ++returned;
  }));
  threads.when_ending([own] { own->stop(); });
  working_started.get_future().wait();
  EXPECT_EQ(threads.running(), 3u);

  std::thread release([&] {
    while (!threads.ending()) std::this_thread::yield();
    working_may_end = true;
  });
  EXPECT_TRUE(threads.end(60s));
  release.join();
  EXPECT_EQ(returned, 3);
  EXPECT_EQ(threads.running(), 0u);
}

TEST(ProgramThreads, AfterTheEndNoThreadStartsAndAStopRunsAtOnce) {
  ProgramThreads threads;
  EXPECT_TRUE(threads.end(1s));
  std::atomic<bool> ran = false;
  EXPECT_FALSE(threads.start("test-late", [&] { ran = true; }));
  bool stopped = false;
  threads.when_ending([&] { stopped = true; });
  EXPECT_TRUE(stopped);
  EXPECT_TRUE(threads.wait_for_end(1h));
  EXPECT_FALSE(ran);
}

TEST(ProgramThreads, TheEndSaysSoWhenAThreadOutlivesItsWait) {
  ProgramThreads threads;
  std::promise<void> release;
  std::shared_future<void> released = release.get_future().share();
  ASSERT_TRUE(threads.start("test-stuck", [released] { released.wait(); }));
  EXPECT_FALSE(threads.end(10ms));
  EXPECT_EQ(threads.running(), 1u);
  release.set_value();
  while (threads.running() != 0) std::this_thread::yield();
}

TEST(BlockingPool, AStoppedPoolFinishesTheTaskUnderWayAndDropsTheRest) {
  std::atomic<int> ran = 0;
  {
    // Its idle time is an hour: a stopped pool's idle worker ends at once.
    BlockingPool pool(1, 1h);
    std::promise<void> started;
    std::promise<void> release;
    auto queued = std::make_shared<int>(0);
    ASSERT_TRUE(pool.submit([&] {
      started.set_value();
      release.get_future().wait();
      ++ran;
    }));
    ASSERT_TRUE(pool.submit([&, queued] { ++ran; }));
    started.get_future().wait();
    pool.stop();
    EXPECT_EQ(queued.use_count(), 1) << "the queued task is dropped at once";
    EXPECT_FALSE(pool.submit([&] { ++ran; }));
    release.set_value();
  }
  EXPECT_EQ(ran, 1);
}

}  // namespace
}  // namespace quorin
