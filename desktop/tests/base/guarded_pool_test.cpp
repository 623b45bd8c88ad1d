// A value behind a lock that poisons, the pool for blocking work, and the
// text of JSON faults.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <future>
#include <stdexcept>

#include "base/blocking_pool.h"
#include "base/guarded.h"
#include "base/json.h"

namespace quorin {
namespace {

using namespace std::chrono_literals;

// An exception that unwinds through a live hold poisons the lock, and from then on lock() gives an
// empty result instead of the value.
TEST(Guarded, AHolderThatFailsPoisonsTheLockForGood) {
  Guarded<int> value(1);
  {
    // The inner block ends this hold before the lock is asked for again.
    auto hold = value.lock();
    ASSERT_TRUE(hold.has_value());
    **hold = 2;
  }
  EXPECT_EQ(**value.lock(), 2);
  EXPECT_THROW(
      {
        auto hold = value.lock();
        throw std::runtime_error("fails while holding");
      },
      std::runtime_error);
  EXPECT_FALSE(value.lock().has_value());
  // Asked a second time because a refused attempt must not clear the poison.
  EXPECT_FALSE(value.lock().has_value());
}

TEST(Guarded, AFailureOutsideAHoldLeavesTheLockUsable) {
  Guarded<int> value(1);
  try {
    { auto hold = value.lock(); }
    // Thrown once the inner block has closed, so unwinding meets no live hold.
    throw std::runtime_error("after the hold");
  } catch (const std::runtime_error&) {
  }
  EXPECT_TRUE(value.lock().has_value());
}

TEST(BlockingPool, TasksOverlapUpToTheLimitAndThenWait) {
  // At most four tasks at once; the second argument is how long an idle worker stays.
  BlockingPool pool(4, 200ms);
  std::mutex lock;
  std::condition_variable changed;
  int running = 0;
  int most = 0;
  bool release = false;
  std::vector<std::future<void>> done;
  for (int task = 0; task < 6; ++task) {
    // A promise cannot be copied, so the task shares it through a pointer, which also keeps it
    // alive after this turn of the loop.
    auto finished = std::make_shared<std::promise<void>>();
    done.push_back(finished->get_future());
    ASSERT_TRUE(pool.submit([&, finished] {
      std::unique_lock hold(lock);
      most = std::max(most, ++running);
      changed.notify_all();
      // Waiting gives the mutex up, so the other tasks can enter and count themselves while this
      // one is blocked.
      changed.wait(hold, [&] { return release; });
      --running;
      finished->set_value();
    }));
  }
  {
    std::unique_lock hold(lock);
    // Reached only when four tasks overlap, since each stays counted until release is set; a pool
    // running fewer fails here after ten seconds.
    ASSERT_TRUE(changed.wait_for(hold, 10s, [&] { return running == 4; }));
    release = true;
    changed.notify_all();
  }
  // The two tasks beyond the limit start once places come free, find release already set and pass
  // straight through.
  for (auto& finished : done) ASSERT_EQ(finished.wait_for(10s), std::future_status::ready);
  EXPECT_EQ(most, 4);
}

TEST(BlockingPool, AThrowingTaskDoesNotStopThePool) {
  // With a single place, the second task gets its turn only if the pool survives the first one's
  // exception.
  BlockingPool pool(1, 200ms);
  ASSERT_TRUE(pool.submit([] { throw std::runtime_error("task fails"); }));
  std::promise<int> answer;
  ASSERT_TRUE(pool.submit([&] { answer.set_value(7); }));
  auto future = answer.get_future();
  ASSERT_EQ(future.wait_for(10s), std::future_status::ready);
  EXPECT_EQ(future.get(), 7);
}

TEST(JsonErrorText, GivesTheReadersDescriptionAndPlace) {
  struct Case {
    const char* text;
    const char* message;
  };
  // Lines and columns count from 1. In the last case the brace is the eighth character of the
  // second line: two spaces, three for the quoted key, the colon, a space, then the brace.
  const Case cases[] = {
      {"", "syntax error while parsing value - unexpected end of input; expected '[', '{', or a literal at line 1 column 1"},
      {"[1] x", "syntax error while parsing value - invalid literal; last read: '1] x'; expected end of input at line 1 column 5"},
      {"{\n  \"a\": }", "syntax error while parsing value - unexpected '}'; expected '[', '{', or a literal at line 2 column 8"},
  };
  for (const Case& c : cases) {
    Result<Json> parsed = read_json(c.text);
    ASSERT_FALSE(parsed.ok()) << c.text;
    EXPECT_EQ(parsed.error(), c.message) << c.text;
  }
}

}  // namespace
}  // namespace quorin
