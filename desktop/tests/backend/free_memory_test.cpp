// Long pool tasks give the allocator's free pages back as they end, so several
// may do it at the same moment, under whichever allocator the build uses.
#include <gtest/gtest.h>

#include <latch>
#include <memory>
#include <thread>
#include <vector>

#include "platform/free_memory.h"

namespace quorin::testing {
namespace {

TEST(FreeMemoryTest, ManyThreadsGiveMemoryBackAtOnce) {
  constexpr int kThreads = 8;
  std::latch start(kThreads);
  std::vector<std::thread> threads;
  for (int thread = 0; thread < kThreads; ++thread) {
    threads.emplace_back([&start] {
      start.arrive_and_wait();
      for (int round = 0; round < 200; ++round) {
        auto freed = std::make_unique<char[]>(1 << 20);
        freed.reset();
        return_free_memory();
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
}

}  // namespace
}  // namespace quorin::testing
