// The main loop's queue: tasks run in turn while the loop runs; one still
// queued when the loop ends is dropped unrun, destroyed before run()
// returns, so that a thread waiting on it learns it never ran; and nothing
// is queued once the loop has ended.

#include <gtest/gtest.h>

#include <memory>

#include "shell/app.h"
#include "support/xvfb.h"

namespace quorin {
namespace {

TEST(MainLoop, ATaskStillQueuedWhenTheLoopEndsIsDroppedAndNoneIsQueuedAfter) {
  ASSERT_TRUE(testing::ensure_display());
  auto built = Application::build(ShellOptions{});
  ASSERT_TRUE(built.ok()) << built.error();
  std::shared_ptr<Application> app = *built;

  bool first_ran = false;
  bool queued_ran = false;
  auto held = std::make_shared<int>(0);
  std::weak_ptr<int> held_by_queued = held;
  ASSERT_TRUE(app->post_to_main([&, held = std::move(held)] {
    first_ran = true;
    // The end is asked for first and comes first: the next task stays queued.
    app->request_exit(0);
    EXPECT_TRUE(app->post_to_main([&queued_ran, held] { queued_ran = true; }));
  }));
  ASSERT_EQ(app->run(), 0);

  EXPECT_TRUE(first_ran);
  EXPECT_FALSE(queued_ran);
  EXPECT_TRUE(held_by_queued.expired()) << "the queued task outlived the loop";
  EXPECT_FALSE(app->post_to_main([] {}));
}

}  // namespace
}  // namespace quorin
